// Error texts in the JSON decoder's standard wording ("invalid type: integer `5`,
// expected a string"); the page shows them and tests compare them verbatim.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quill {

// "integer `5`", "string \"abc\"", "map", "sequence", "null", ...
std::string describe_json_value(const nlohmann::json& value);

std::string invalid_type(const nlohmann::json& found, std::string_view expected);
std::string invalid_value(const nlohmann::json& found, std::string_view expected);

}  // namespace quill
