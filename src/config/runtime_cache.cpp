/*
 * Reads and writes cached runtime files and fetches them from the server the overlay names. Cache
 * file locations come from runtime_resource_cache_path, which also refuses unusable paths, so a
 * refusal means no bytes on reading and an error on writing. The fetch builds its URL from the
 * same normalised path, but stores nothing itself: the caller has to pass the body on to the
 * cache.
 */
#include "config/runtime_cache.h"

#include "common/ascii.h"
#include "common/http_client.h"
#include "config/overlay_lookup.h"
#include "config/runtime_path.h"

namespace quill {

std::optional<Bytes> read_cached_runtime_resource(const Result<std::filesystem::path>& data_dir,
                                                  std::string_view relative_path) {
    auto path = runtime_resource_cache_path(data_dir, relative_path);
    if (!path) return std::nullopt;
    auto bytes = read_file(*path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

Status write_cached_runtime_resource(const Result<std::filesystem::path>& data_dir, std::string_view relative_path,
                                    std::string_view bytes) {
    // A refused path or a failed data directory lookup returns its error here, before any write.
    return write_file_atomic(QUILL_TRY(runtime_resource_cache_path(data_dir, relative_path)), bytes);
}

namespace {

bool needs_escape(unsigned char c) {
    // The unsigned parameter matters: as a signed char, bytes from 0x80 up would be negative and
    // land in the wrong half of this test. '%' is not listed, so escapes already in the input are
    // not escaped twice.
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"': case '<': case '>': case '`': case '{': case '}':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string runtime_file_url(std::string_view base_url, std::string_view relative_path) {
    std::size_t keep = base_url.find_last_not_of('/');
    // Base "b//" with path "config//x y" gives "b", then "/", then "x y", and so "b/x%20y". A base
    // of slashes only is cut to nothing.
    std::string joined(base_url.substr(0, keep == std::string_view::npos ? 0 : keep + 1));
    std::string path = normalize_relative_path(relative_path);
    std::size_t start = path.find_first_not_of('/');
    joined += '/';
    if (start != std::string::npos) joined += std::string_view(path).substr(start);

    std::string url;
    url.reserve(joined.size());
    for (unsigned char c : joined) {
        if (needs_escape(c))
            append_percent_escape(url, c);
        else
            url += static_cast<char>(c);
    }
    return url;
}

Result<std::optional<std::string>> fetch_remote_runtime_resource(const nlohmann::json* overlay,
                                                                  std::string_view relative_path) {
    if (!overlay) return std::nullopt;
    auto base = remote_base_url_in(*overlay);
    if (!base) return std::nullopt;

    HttpRequest request;
    request.method = "GET";
    request.url = runtime_file_url(*base, relative_path);
    // The client refuses every scheme but http and https before sending anything.
    auto response = QUILL_TRY(http_perform(request));
    // An answer outside 200 to 299 is an empty success, not an error; only a failed request
    // returns an error.
    if (response.status < 200 || response.status > 299) return std::nullopt;
    return std::move(response.body);
}

}  // namespace quill
