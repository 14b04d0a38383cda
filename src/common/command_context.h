// What a command body knows about where it runs: the data folder, the
// configuration overlay and what follows from it (the active configuration id,
// the to-do database's file). The dispatcher works each value out once, on
// first use, and hands it to the bodies, so no body looks these up itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/app_handle.h"
#include "common/expected.h"

namespace quill {

class CommandContext {
public:
    virtual ~CommandContext() = default;

    // The per-user application data directory, or why it cannot be found.
    virtual const Result<std::filesystem::path>& data_dir() = 0;

    // The overlay text appended to the executable; nothing when there is none
    // or it is no valid UTF-8.
    virtual const std::optional<std::string>& overlay_text() = 0;

    // The overlay text parsed; null without an overlay or when it is no JSON.
    virtual const nlohmann::json* overlay() = 0;

    // The active configuration id exactly as the overlay gives it.
    virtual const std::optional<std::string>& active_config_id() = 0;

    // <data dir>/local-data/<sanitised active id, else "runtime">/app.sqlite
    virtual const Result<std::filesystem::path>& database_path() = 0;

    // The running application (exit).
    virtual AppHandle& app() = 0;
};

}  // namespace quill
