#include "config/runtime_path.h"

#include "common/path_segment.h"

namespace quill {

std::string normalize_relative_path(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    std::size_t start = out.find_first_not_of('/');
    out.erase(0, start == std::string::npos ? out.size() : start);
    constexpr std::string_view prefix = "config/";
    std::size_t skip = 0;
    while (std::string_view(out).substr(skip).starts_with(prefix)) skip += prefix.size();
    out.erase(0, skip);
    return out;
}

std::vector<std::string> runtime_path_segments(std::string_view relative_path) {
    std::string normalized = normalize_relative_path(relative_path);
    std::vector<std::string> segments;
    std::string_view rest = normalized;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (!segment.empty()) segments.push_back(sanitize_path_segment(segment));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return segments;
}

std::optional<std::string> runtime_path_refusal(std::string_view relative_path) {
    std::string normalized = normalize_relative_path(relative_path);
    bool any = false;
    std::string_view rest = normalized;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment == "." || segment == "..")
            return "the runtime file path has a \".\" or \"..\" segment: \"" + std::string(relative_path) + "\"";
        any = any || !segment.empty();
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!any) return "the runtime file path names no file: \"" + std::string(relative_path) + "\"";
    return std::nullopt;
}

Result<std::filesystem::path> runtime_resource_cache_dir(const Result<std::filesystem::path>& data_dir) {
    if (!data_dir) return data_dir;
    return *data_dir / "runtime-resource-cache";
}

Result<std::filesystem::path> runtime_resource_cache_path(const Result<std::filesystem::path>& data_dir,
                                                          std::string_view relative_path) {
    auto path = runtime_resource_cache_dir(data_dir);
    if (!path) return path;
    if (auto refused = runtime_path_refusal(relative_path)) return fail(std::move(*refused));
    // Sanitised segments are never empty, "." or "..", nor hold a slash.
    for (const auto& segment : runtime_path_segments(relative_path)) *path /= segment;
    return path;
}

}  // namespace quill
