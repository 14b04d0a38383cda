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
// never a torn one, even after a crash or a full disk. The first write into a
// folder in a process removes the temporaries that earlier processes left there.
Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// "NAME~tmp-PID-SERIAL" beside `path`. The '~' is a character that no name
// made from the page's input holds (sanitised names drop it, cache names
// escape it), so no relative path can name a temporary file, complete or torn.
std::filesystem::path temporary_path_for(const std::filesystem::path& path, long long pid, unsigned serial);

// Removes the temporary files in `dir` (not below it) whose process has ended
// or that are older than an hour; other files stay.
void remove_stale_temporaries(const std::filesystem::path& dir);
// The same, at most once per folder and process.
void remove_stale_temporaries_once(const std::filesystem::path& dir);

// The platform's description of an errno value with its number
// ("No such file or directory (os error 2)").
std::string errno_text(int err);

// How every file-system failure names the path it concerns: "TEXT (PATH)".
std::string error_with_path(std::string_view text, const std::filesystem::path& path);

}  // namespace quill
