// The per-user application data directory: $XDG_DATA_HOME/<identifier>, else
// ~/.local/share/<identifier>. Kept free of GTK so command tools can use it.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/expected.h"

namespace quill {

// Resolves the directory and creates it with mode 0700 when missing.
Result<std::filesystem::path> resolve_app_data_dir(std::string_view identifier);

// The path of the running executable.
std::filesystem::path current_executable_path();

}  // namespace quill
