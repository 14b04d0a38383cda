// Placeholder bodies until the to-do store lands.
#include "local_store/local_store_commands.h"

namespace quill {

Result<nlohmann::json> run_app_action(const AppHandle&, std::string_view, const nlohmann::json&) {
    return fail("not implemented");
}
Result<nlohmann::json> query_resource(const AppHandle&, std::string_view) { return nlohmann::json::array(); }

}  // namespace quill
