#include "services/service_cache.h"

#include <cstdio>
#include <system_error>

#include "common/file_io.h"
#include "common/path_segment.h"
#include "services/siphash.h"

namespace quill {

Result<std::filesystem::path> service_cache_root(const AppHandle& app) {
    auto data = app.app_data_dir();
    if (!data) return fail(data.error());
    return *data / "service-cache";
}

std::string service_cache_file_name(std::string_view cache_key) {
    // The key's bytes and one 0xFF byte, hashed as one stream: the 0xFF ends
    // the text so that no key's name depends on what might follow it.
    std::string stream(cache_key);
    stream.push_back('\xFF');
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(siphash13(stream)));
    return std::string(hex) + ".json";
}

Result<std::filesystem::path> service_cache_path(const AppHandle& app, std::string_view service_id,
                                                 std::string_view cache_key) {
    auto root = service_cache_root(app);
    if (!root) return fail(root.error());
    return *root / sanitize_path_segment(service_id) / service_cache_file_name(cache_key);
}

Status remove_service_cache(const AppHandle& app, std::string_view service_id) {
    auto root = service_cache_root(app);
    if (!root) return fail(root.error());
    auto folder = *root / sanitize_path_segment(service_id);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) return fail(errno_text(ec.value()) + " (" + folder.string() + ")");
    return {};
}

}  // namespace quill
