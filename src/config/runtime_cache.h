// The runtime-file cache on disk and the fetch that fills it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "common/file_io.h"

namespace quill {

// The cached bytes of `relative_path`; nothing on any failure.
std::optional<Bytes> read_cached_runtime_resource(const Result<std::filesystem::path>& data_dir,
                                                  std::string_view relative_path);

// Replaces the cache file atomically, so a reader never meets a torn file.
Status write_cached_runtime_resource(const Result<std::filesystem::path>& data_dir, std::string_view relative_path,
                                    std::string_view bytes);

// The URL of a runtime file below `base_url`: trailing slashes of the base and
// leading slashes of the normalised path go, one slash joins them, and bytes
// that may not stand in a URL (controls, blanks, non-ASCII, quotes, angle
// brackets, braces, back quotes) are percent-encoded.
std::string runtime_file_url(std::string_view base_url, std::string_view relative_path);

// GET of the file from the web server that the overlay names. Nothing without
// an overlay, a base URL or a 2xx answer; the client's text on transport errors.
Result<std::optional<std::string>> fetch_remote_runtime_resource(const nlohmann::json* overlay,
                                                                  std::string_view relative_path);

}  // namespace quill
