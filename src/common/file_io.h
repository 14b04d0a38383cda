// Whole-file reads and atomic whole-file writes for everything the host stores.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace quill {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> read_file(const std::filesystem::path& path);

// Creates the parent folders, writes a temporary file beside `path`, flushes
// it and renames it over `path`: readers see the old file or the whole new one,
// never a torn one, even after a crash or a full disk.
Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// The platform's description of an errno value with its number
// ("No such file or directory (os error 2)").
std::string errno_text(int err);

// How every file-system failure names the path it concerns: "TEXT (PATH)".
std::string error_with_path(std::string_view text, const std::filesystem::path& path);

}  // namespace quill
