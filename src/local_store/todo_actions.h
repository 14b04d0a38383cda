// The four to-do actions and the "todos" resource over the local database.
// Each reads its parameters first, then opens its own connection for one
// statement; the connection closes when the action ends.
#pragma once

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "common/command_context.h"

namespace quill {

// Each answers an ActionResult (see action_result.h) or an error text.
Result<nlohmann::json> add_local_todo(CommandContext& context, const nlohmann::json& params);
Result<nlohmann::json> update_local_todo_text(CommandContext& context, const nlohmann::json& params);
Result<nlohmann::json> toggle_local_todo_done(CommandContext& context, const nlohmann::json& params);
Result<nlohmann::json> delete_local_todo(CommandContext& context, const nlohmann::json& params);

// Every row as {"id", "isDone", "text"}, in id order.
Result<nlohmann::json> query_local_todos(CommandContext& context);

}  // namespace quill
