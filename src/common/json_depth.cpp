/*
 * Measures nesting in two ways: over a parsed value with an explicit stack of open containers, and
 * over raw text with a bracket counter. Both return at the first container past the limit, without
 * looking at the rest.
 */
#include "common/json_depth.h"

#include <string>
#include <vector>

namespace quill {

bool json_deeper_than(const nlohmann::json& value, std::size_t limit) {
    if (!value.is_structured()) return false;
    if (limit == 0) return true;
    // One frame per open container: the container and its next child.
    struct Frame {
        const nlohmann::json* node;
        nlohmann::json::const_iterator next;
    };
    std::vector<Frame> open;
    open.push_back({&value, value.cbegin()});
    while (!open.empty()) {
        Frame& top = open.back();
        if (top.next == top.node->cend()) {
            open.pop_back();
            continue;
        }
        const nlohmann::json& child = *top.next;
        // Stepped before the push below, which may reallocate `open` and leave `top` dangling.
        ++top.next;
        if (!child.is_structured()) continue;
        // The child would sit at level open.size() + 1: for [[1]] with limit 1, one frame is open
        // at the inner array, and 2 > 1 returns true.
        if (open.size() + 1 > limit) return true;
        open.push_back({&child, child.cbegin()});
    }
    return false;
}

bool json_text_deeper_than(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            // A backslash covers just the one character after it, so an escaped quote does not end
            // the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closing bracket from wrapping the unsigned count.
            --depth;
        }
    }
    return false;
}

std::string too_deep_text(std::size_t limit) { return "nested deeper than " + std::to_string(limit) + " levels"; }

}  // namespace quill
