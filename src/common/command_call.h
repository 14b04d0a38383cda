// One page call of a host command, as the platform layer hands it over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/expected.h"

namespace quill {

// Success: the answer as compact JSON text. Failure: the error text.
using CommandAnswer = Result<std::string>;

struct CommandCall {
    std::string name;
    // Normally a JSON value (an object of camelCase arguments); a page may also
    // send raw bytes, which no host command accepts for a keyed argument.
    std::variant<nlohmann::json, std::vector<std::uint8_t>> payload;
    std::function<void(CommandAnswer)> answer;
};

}  // namespace quill
