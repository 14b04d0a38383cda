// How deeply a JSON value nests. Copying, writing and converting a value all
// recurse once per level, so a value from outside nested tens of thousands of
// levels deep would overflow the stack; such values are refused before any of
// that happens. Both checks walk without recursion.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quill {

// Far beyond any real configuration, screen or answer, and far below what
// the stack of any thread of ours can take.
inline constexpr std::size_t kMaxJsonDepth = 256;

// True when arrays and objects nest more than `limit` levels in `value` (a
// plain value has depth 0, [] and [1] depth 1, [[1]] depth 2).
bool json_deeper_than(const nlohmann::json& value, std::size_t limit = kMaxJsonDepth);

// The same for JSON text, counting brackets outside strings; the text need not
// be valid JSON.
bool json_text_deeper_than(std::string_view text, std::size_t limit = kMaxJsonDepth);

// "nested deeper than 256 levels"
std::string too_deep_text(std::size_t limit = kMaxJsonDepth);

}  // namespace quill
