// Command bodies over the configuration overlay and the runtime-file cache.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "lib/app_handle.h"

namespace quill {

std::optional<std::string> embedded_config_overlay(const AppHandle& app);
std::optional<std::string> read_active_config_id(const AppHandle& app);

std::optional<std::string> read_runtime_config_text(const AppHandle& app, std::string_view relative_path);
std::optional<Bytes> read_runtime_config_binary(const AppHandle& app, std::string_view relative_path);

// Both answer the normalised relative path under which the contents were stored.
Result<std::string> write_runtime_config_text(const AppHandle& app, std::string_view relative_path,
                                              std::string_view contents);
Result<std::string> write_runtime_config_binary(const AppHandle& app, std::string_view relative_path,
                                                const Bytes& contents);

Status clear_runtime_config_cache(const AppHandle& app);

}  // namespace quill
