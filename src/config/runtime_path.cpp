/*
 * Turns a relative path into a cache file location. Both the refusal check and the splitting into
 * segments start from normalize_relative_path, so they judge the same text. The check looks for
 * dot segments as a server would decode them, while the cache names are made from the undecoded
 * bytes. runtime_resource_cache_path joins the steps and must check before it appends, because the
 * splitting refuses nothing.
 */
#include "config/runtime_path.h"

#include "common/ascii.h"
#include "common/path_segment.h"

namespace quill {

std::string normalize_relative_path(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    // Leading slashes go first, so that the prefix test below sees "config/" at the start:
    // "\config\config\a" becomes "/config/config/a", then "config/config/a", then "a".
    std::size_t start = out.find_first_not_of('/');
    out.erase(0, start == std::string::npos ? out.size() : start);
    constexpr std::string_view prefix = "config/";
    // The repeats are counted first and erased once. "config//config/x" stops after one, leaving
    // "/config/x", since the slash breaks the run.
    std::size_t skip = 0;
    while (std::string_view(out).substr(skip).starts_with(prefix)) skip += prefix.size();
    out.erase(0, skip);
    return out;
}

bool is_dot_segment(std::string_view segment) {
    // What a server sees once it has decoded the segment's escapes, which it
    // does before it resolves dot segments; a decoded slash splits the
    // segment, and a '?' or '#' ends the URL's path ("..?x" asks for "..").
    std::string decoded;
    decoded.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i) {
        // Two characters must follow the '%'. A cut-off or non-hex escape such as "%2" or "%zz" is
        // kept literally.
        bool escape = segment[i] == '%' && i + 2 < segment.size();
        int high = escape ? hex_digit_value(segment[i + 1]) : -1;
        int low = escape ? hex_digit_value(segment[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(segment[i]);
        }
    }
    std::string_view rest = decoded;
    // Tests each piece between separators: "a%2f..%2fb" decodes to "a/../b", whose second piece is
    // "..". An empty segment has one empty piece and gives false.
    for (;;) {
        std::size_t cut = rest.find_first_of("/\\?#");
        std::string_view piece = rest.substr(0, cut);
        if (piece == "." || piece == "..") return true;
        if (cut == std::string_view::npos) return false;
        rest.remove_prefix(cut + 1);
    }
}

std::string runtime_cache_name(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (char ch : segment) {
        auto c = static_cast<unsigned char>(ch);
        // A '%' in the input is escaped as well: "a%20b" becomes "a%2520b" and stays apart from "a
        // b", which becomes "a%20b".
        if (is_kept_name_char(c))
            out.push_back(ch);
        else
            append_percent_escape(out, c);
    }
    return out;
}

std::vector<std::string> runtime_path_segments(std::string_view relative_path) {
    std::string normalized = normalize_relative_path(relative_path);
    std::vector<std::string> segments;
    std::string_view rest = normalized;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        // Empty segments are dropped, so "a//b" yields "a" and "b".
        if (!segment.empty()) segments.push_back(runtime_cache_name(segment));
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
        // The message quotes the path as the caller gave it, not the normalised form.
        if (is_dot_segment(segment))
            return "the runtime file path has a \".\" or \"..\" segment: \"" + std::string(relative_path) + "\"";
        // One non-empty segment is enough. An input of "config/" or "//" normalises to nothing,
        // never enters the loop and is refused below.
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
    // Must come before the loop: dots are kept in cache names, so a ".." segment would otherwise
    // climb out of the cache directory.
    if (auto refused = runtime_path_refusal(relative_path)) return fail(std::move(*refused));
    // Cache names are never empty, "." or "..", nor hold a slash.
    for (const auto& segment : runtime_path_segments(relative_path)) *path /= segment;
    return path;
}

}  // namespace quill
