// Path rules of the runtime-file cache: how a relative path from the page is
// normalised and where its cache file lies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace quill {

// Backslashes become slashes, leading slashes go, then "config/" is removed as
// long as the path begins with it (a slash it leaves behind stays).
std::string normalize_relative_path(std::string_view path);

// The sanitised, non-empty segments of the normalised path.
std::vector<std::string> runtime_path_segments(std::string_view relative_path);

// <app data>/runtime-resource-cache, or the data directory's lookup error.
Result<std::filesystem::path> runtime_resource_cache_dir(const Result<std::filesystem::path>& data_dir);

// The cache file of `relative_path`, always strictly below the cache root; a
// path with no segment left names no file and is refused.
Result<std::filesystem::path> runtime_resource_cache_path(const Result<std::filesystem::path>& data_dir,
                                                          std::string_view relative_path);

}  // namespace quill
