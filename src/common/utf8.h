// UTF-8 checks for bytes that are handed on as text.
#pragma once

#include <string>
#include <string_view>

namespace quill {

// True when `bytes` is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Each maximal invalid sequence becomes one U+FFFD (as browsers decode), so a
// reply body is shown as it came instead of being refused. Valid input, the
// usual case, is handed back without a copy.
std::string utf8_lossy(std::string bytes);

}  // namespace quill
