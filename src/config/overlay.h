// Reading the configuration overlay appended to the running executable.
// Nothing is kept between calls: every use reads the file again, so an
// overlay changed on disk is seen at the next command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/app_handle.h"

namespace quill {

// The overlay text of the file at `executable`; nothing when it cannot be read
// or holds no complete, valid UTF-8 overlay.
std::optional<std::string> read_overlay_file(const std::filesystem::path& executable);

std::optional<std::string> read_embedded_config_overlay(const AppHandle& app);

// The overlay text parsed; nothing without an overlay or when it is no JSON.
std::optional<nlohmann::json> embedded_overlay_value(const AppHandle& app);

}  // namespace quill
