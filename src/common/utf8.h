// UTF-8 checks for bytes that are handed on as text.
#pragma once

#include <string>
#include <string_view>

namespace quill {

// One character decoded at a byte offset: a well-formed sequence gives its code
// point and length; an ill-formed one gives `valid` false and the length of its
// maximal invalid prefix (at least 1), the bytes that one U+FFFD stands for.
struct Utf8Char {
    char32_t code_point = 0;
    std::size_t length = 1;
    bool valid = false;
};

// `at` must be below the size of `bytes`.
Utf8Char decode_utf8_at(std::string_view bytes, std::size_t at);

// True when `bytes` is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Each maximal invalid sequence becomes one U+FFFD (as browsers decode), so a
// reply body is shown as it came instead of being refused. Valid input, the
// usual case, is handed back without a copy.
std::string utf8_lossy(std::string bytes);

}  // namespace quill
