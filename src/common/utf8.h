// Strict UTF-8 validation for bytes that are handed on as text.
#pragma once

#include <string_view>

namespace quill {

// True when `bytes` is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

}  // namespace quill
