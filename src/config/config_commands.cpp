// Host commands over the configuration overlay and the runtime-file cache.
// The read commands never fail: whatever goes wrong, the page gets null and
// falls back on its own.
#include "config/config_commands.h"

#include <system_error>

#include "common/utf8.h"
#include "services/service_cache.h"
#include "config/overlay_lookup.h"
#include "config/runtime_cache.h"
#include "config/runtime_path.h"

namespace quill {

namespace {

std::string_view as_text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The fetched file, but only once it sits in the cache: a file that cannot be
// kept is not handed out either.
std::optional<std::string> fetch_and_cache(CommandContext& context, const std::string& path, bool text) {
    auto fetched = fetch_remote_runtime_resource(context.overlay(), path);
    if (!fetched || !*fetched) return std::nullopt;
    std::string& body = **fetched;
    if (text && !is_valid_utf8(body)) return std::nullopt;
    if (!write_cached_runtime_resource(context.data_dir(), path, body)) return std::nullopt;
    return std::move(body);
}

Status remove_tree(const Result<std::filesystem::path>& found) {
    const std::filesystem::path dir = QUILL_TRY(found);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (ec) return fail(error_with_path(ec.message(), dir));
    return {};
}

}  // namespace

std::optional<std::string> embedded_config_overlay(CommandContext& context) { return context.overlay_text(); }

std::optional<std::string> read_active_config_id(CommandContext& context) { return context.active_config_id(); }

std::optional<std::string> read_runtime_config_text(CommandContext& context, std::string_view relative_path) {
    std::string path = normalize_relative_path(relative_path);
    if (path == "app.config.json" || path == "build-info.json") {
        const auto& overlay = context.overlay();
        if (!overlay) return std::nullopt;
        return overlay_member_text(*overlay, path == "app.config.json" ? "config" : "buildInfo");
    }
    // A path that names no file is never fetched: its answer could not be kept.
    if (runtime_path_refusal(path)) return std::nullopt;
    if (auto cached = read_cached_runtime_resource(context.data_dir(), path); cached && is_valid_utf8(as_text(*cached))) {
        return std::string(as_text(*cached));
    }
    // A cached file that is no text is fetched again and replaced.
    return fetch_and_cache(context, path, true);
}

std::optional<Bytes> read_runtime_config_binary(CommandContext& context, std::string_view relative_path) {
    std::string path = normalize_relative_path(relative_path);
    if (runtime_path_refusal(path)) return std::nullopt;
    if (auto cached = read_cached_runtime_resource(context.data_dir(), path)) return cached;
    auto fetched = fetch_and_cache(context, path, false);
    if (!fetched) return std::nullopt;
    return Bytes(fetched->begin(), fetched->end());
}

Result<std::string> write_runtime_config_text(CommandContext& context, std::string_view relative_path,
                                              std::string_view contents) {
    std::string path = normalize_relative_path(relative_path);
    QUILL_TRY(write_cached_runtime_resource(context.data_dir(), path, contents));
    return path;
}

Result<std::string> write_runtime_config_binary(CommandContext& context, std::string_view relative_path,
                                                const Bytes& contents) {
    return write_runtime_config_text(context, relative_path, as_text(contents));
}

Status clear_runtime_config_cache(CommandContext& context) {
    // The service cache stays when the first removal fails; nothing is rolled back.
    QUILL_TRY(remove_tree(runtime_resource_cache_dir(context.data_dir())));
    // Queued cache writes land first, so none of them comes back after the removal.
    return remove_every_service_cache(context.data_dir());
}

}  // namespace quill
