// The dispatcher's command context: each value is looked up on first use and
// kept for the rest of the call.
#pragma once

#include <memory>

#include "common/command_context.h"

namespace quill {

class CallContext final : public CommandContext {
public:
    explicit CallContext(AppHandle& app) : app_(app) {}

    const Result<std::filesystem::path>& data_dir() override;
    const std::optional<std::string>& overlay_text() override;
    const nlohmann::json* overlay() override;
    const std::optional<std::string>& active_config_id() override;
    const Result<std::filesystem::path>& database_path() override;
    AppHandle& app() override { return app_; }

    // The data directory when a body has looked it up and found it; nothing otherwise.
    const std::filesystem::path* data_dir_if_known() const {
        return data_dir_ && data_dir_->has_value() ? &**data_dir_ : nullptr;
    }

private:
    AppHandle& app_;
    std::optional<Result<std::filesystem::path>> data_dir_;
    std::optional<std::optional<std::string>> overlay_text_;
    std::optional<std::shared_ptr<const nlohmann::json>> overlay_;
    std::optional<std::optional<std::string>> active_config_id_;
    std::optional<Result<std::filesystem::path>> database_path_;
};

}  // namespace quill
