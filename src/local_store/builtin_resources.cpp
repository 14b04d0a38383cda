// query_resource: the host's built-in resources. Each answer is an array of
// row objects and depends on the resource id alone.
#include "context/app_identity.h"
#include "local_store/action_result.h"
#include "local_store/local_store_commands.h"
#include "local_store/todo_actions.h"

namespace quill {

namespace {

// The active configuration id exactly as the overlay gives it (read afresh),
// not sanitised and not replaced by a default.
nlohmann::json app_info_rows(CommandContext& context) {
    const auto& id = context.active_config_id();
    return nlohmann::json::array(
        {{{"appName", id ? nlohmann::json(*id) : nlohmann::json(nullptr)}, {"companyName", std::string(kCompanyName)}}});
}

}  // namespace

Result<nlohmann::json> query_resource(CommandContext& context, std::string_view resource_id) {
    if (resource_id == "todos") return query_local_todos(context);
    if (resource_id == "timehub") return nlohmann::json::array({{{"time", now_iso_string()}}});
    if (resource_id == "app-info") return app_info_rows(context);
    return nlohmann::json::array();
}

}  // namespace quill
