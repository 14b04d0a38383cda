// What a command body may ask of the running application. The desktop layer
// and the test tools each supply one, so command bodies run without a window.
#pragma once

#include <filesystem>

#include "common/expected.h"

namespace quill {

class AppHandle {
public:
    virtual ~AppHandle() = default;

    // The per-user application data directory; the root of every file the host writes.
    virtual Result<std::filesystem::path> app_data_dir() const = 0;

    // The executable whose tail may carry the configuration overlay.
    virtual std::filesystem::path executable_path() const = 0;

    // Asks the event loop to end the process with `code` once the command returns.
    virtual void request_exit(int code) = 0;
};

}  // namespace quill
