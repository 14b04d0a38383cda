// Readers for the parameter record of a host action. Every action reads its
// inputs through these before it touches the database, so a bad parameter
// never creates a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/expected.h"

namespace quill {

// A whole number (JSON integer, or a text of an optional sign and ASCII digits
// only) within the signed 64-bit range; else "Missing <key> parameter".
Result<std::int64_t> required_i64_param(const nlohmann::json& params, std::string_view key);

// A JSON text trimmed of Unicode white space at both ends, non-empty; else
// "Missing <key> parameter".
Result<std::string> required_text_param(const nlohmann::json& params, std::string_view key);

// true/false; a JSON integer is true unless 0; a text is true only for "1",
// "yes" or "true" in any ASCII case. Nothing for null, a missing key, a
// fraction, an out-of-range integer, an array or an object.
std::optional<bool> bool_param(const nlohmann::json& params, std::string_view key);

// `text` without the characters of the Unicode White_Space property at either
// end. Bytes that are not well-formed UTF-8 are never trimmed.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace quill
