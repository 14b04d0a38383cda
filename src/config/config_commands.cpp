// Placeholder bodies until the overlay and runtime-file cache land.
#include "config/config_commands.h"

namespace quill {

std::optional<std::string> embedded_config_overlay(const AppHandle&) { return std::nullopt; }
std::optional<std::string> read_active_config_id(const AppHandle&) { return std::nullopt; }
std::optional<std::string> read_runtime_config_text(const AppHandle&, std::string_view) { return std::nullopt; }
std::optional<Bytes> read_runtime_config_binary(const AppHandle&, std::string_view) { return std::nullopt; }
Result<std::string> write_runtime_config_text(const AppHandle&, std::string_view, std::string_view) {
    return fail("not implemented");
}
Result<std::string> write_runtime_config_binary(const AppHandle&, std::string_view, const Bytes&) {
    return fail("not implemented");
}
Status clear_runtime_config_cache(const AppHandle&) { return fail("not implemented"); }

}  // namespace quill
