// Reading the configuration overlay appended to the running executable.
// The executable does not change while it runs, so the overlay is read and
// parsed once per process and every later use answers from memory; a file
// whose identity, size or times changed on disk is read again, so answers
// stay what a fresh read would give.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/app_handle.h"

namespace quill {

// The overlay text of the file at `executable`; nothing when it cannot be read
// or holds no complete, valid UTF-8 overlay.
std::optional<std::string> read_overlay_file(const std::filesystem::path& executable);

std::optional<std::string> read_embedded_config_overlay(const AppHandle& app);

// The overlay text parsed; null without an overlay or when it is no JSON.
// Shared, not copied: a large configuration is parsed once for all commands.
std::shared_ptr<const nlohmann::json> embedded_overlay_value(const AppHandle& app);

}  // namespace quill
