// Path rules of the runtime-file cache: how a relative path from the page is
// normalised and where its cache file lies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace quill {

// Backslashes become slashes, leading slashes go, then "config/" is removed as
// long as the path begins with it (a slash it leaves behind stays).
std::string normalize_relative_path(std::string_view path);

// True when a server would read `segment` as "." or "..", or find such a
// segment inside it, once it has decoded its percent escapes or where a '?'
// or '#' ends the URL's path: "..", "%2e%2E", ".%2e", "%2e", "..%2f..", "..?x".
bool is_dot_segment(std::string_view segment);

// The name that one path segment has in the runtime-file cache. A name made
// only of ASCII letters, digits, '-', '.' and '_' is kept as it is; in any
// other name each other byte becomes '%' and two upper-case hex digits
// ("a b.txt" is "a%20b.txt"). No kept name holds a '%', so two different
// segments never share a cache file.
std::string runtime_cache_name(std::string_view segment);

// The cache names of the non-empty segments of the normalised path.
std::vector<std::string> runtime_path_segments(std::string_view relative_path);

// Why `relative_path` names no runtime file, or nothing when it does. A path
// with no segment left after normalising names none; nor does one with a dot
// segment (above, also percent-encoded): the server would resolve those while
// the cache cannot, so the file fetched and the file cached would differ
// ("../../x" would fetch /x from above the base URL).
std::optional<std::string> runtime_path_refusal(std::string_view relative_path);

// <app data>/runtime-resource-cache, or the data directory's lookup error.
Result<std::filesystem::path> runtime_resource_cache_dir(const Result<std::filesystem::path>& data_dir);

// The cache file of `relative_path`, always strictly below the cache root; a
// path that names no file (above) is refused.
Result<std::filesystem::path> runtime_resource_cache_path(const Result<std::filesystem::path>& data_dir,
                                                          std::string_view relative_path);

}  // namespace quill
