// The answer record of every host action and the host's UTC time stamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quill {

// {"lastInsertId": id or null, "rows": [], "rowsAffected": count}; the JSON
// object keeps its keys sorted, which is the order the page expects.
nlohmann::json runtime_action_result(std::int64_t rows_affected, std::optional<std::int64_t> last_insert_id);

// "YYYY-MM-DDTHH:MM:SSZ" for whole seconds since the Unix epoch; a time
// before the epoch is written as the epoch itself.
std::string iso_string_from_unix_seconds(std::int64_t seconds);

// The current UTC time in the form above.
std::string now_iso_string();

}  // namespace quill
