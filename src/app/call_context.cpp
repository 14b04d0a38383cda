#include "app/call_context.h"

#include <system_error>

#include "common/path_segment.h"
#include "config/overlay.h"
#include "config/overlay_lookup.h"

namespace quill {

const Result<std::filesystem::path>& CallContext::data_dir() {
    if (!data_dir_) data_dir_ = app_.app_data_dir();
    return *data_dir_;
}

const std::optional<std::string>& CallContext::overlay_text() {
    if (!overlay_text_) overlay_text_ = read_embedded_config_overlay(app_);
    return *overlay_text_;
}

const nlohmann::json* CallContext::overlay() {
    if (!overlay_) overlay_ = embedded_overlay_value(app_);
    return overlay_->get();
}

const std::optional<std::string>& CallContext::active_config_id() {
    if (!active_config_id_) {
        const nlohmann::json* value = overlay();
        active_config_id_ = value ? active_config_id_in(*value) : std::nullopt;
    }
    return *active_config_id_;
}

const Result<std::filesystem::path>& CallContext::database_path() {
    if (!database_path_) {
        database_path_ = [this]() -> Result<std::filesystem::path> {
            auto dir = QUILL_TRY(data_dir()) / "local-data" / sanitize_path_segment(active_config_id().value_or("runtime"));
            // With URI names on, only a name that starts with "file:" is read as
            // a URI; an absolute path never does, whatever the folder is called.
            std::error_code ec;
            auto absolute = std::filesystem::absolute(dir, ec);
            if (!ec) dir = absolute;
            return dir / "app.sqlite";
        }();
    }
    return *database_path_;
}

}  // namespace quill
