// run_app_action: the host's action ids. The four to-do actions work on the
// local database; "log" is acknowledged and dropped; any other id is not an
// error but changes nothing.
#include "local_store/local_store_commands.h"

#include "local_store/action_result.h"
#include "local_store/todo_actions.h"

namespace quill {

Result<nlohmann::json> run_app_action(CommandContext& context, std::string_view action_id, const nlohmann::json& params) {
    if (action_id == "addTodo") return add_local_todo(context, params);
    if (action_id == "updateTodoText") return update_local_todo_text(context, params);
    if (action_id == "toggleTodoDone") return toggle_local_todo_done(context, params);
    if (action_id == "deleteTodo") return delete_local_todo(context, params);
    // The page logs every step through this action; nothing is kept.
    if (action_id == "log") return runtime_action_result(1, std::nullopt);
    return runtime_action_result(0, std::nullopt);
}

}  // namespace quill
