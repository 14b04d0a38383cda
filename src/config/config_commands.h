// Command bodies over the configuration overlay and the runtime-file cache.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/command_context.h"
#include "common/file_io.h"

namespace quill {

std::optional<std::string> embedded_config_overlay(CommandContext& context);
std::optional<std::string> read_active_config_id(CommandContext& context);

std::optional<std::string> read_runtime_config_text(CommandContext& context, std::string_view relative_path);
std::optional<Bytes> read_runtime_config_binary(CommandContext& context, std::string_view relative_path);

// Both answer the normalised relative path under which the contents were stored.
Result<std::string> write_runtime_config_text(CommandContext& context, std::string_view relative_path,
                                              std::string_view contents);
Result<std::string> write_runtime_config_binary(CommandContext& context, std::string_view relative_path,
                                                const Bytes& contents);

Status clear_runtime_config_cache(CommandContext& context);

}  // namespace quill
