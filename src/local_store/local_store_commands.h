// Command bodies of the local to-do store and the built-in resources.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "common/command_context.h"

namespace quill {

// `params` is always a JSON object. Answers an ActionResult.
Result<nlohmann::json> run_app_action(CommandContext& context, std::string_view action_id, const nlohmann::json& params);

// Answers a JSON array of objects; [] for an unknown resource id.
Result<nlohmann::json> query_resource(CommandContext& context, std::string_view resource_id);

}  // namespace quill
