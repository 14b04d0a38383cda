// Reply bodies become text: invalid UTF-8 is replaced, never refused, because
// a service's body is shown as it came; cached entries must be valid as stored.
#pragma once

#include <string>
#include <string_view>

namespace quill {

// Each maximal invalid sequence becomes one U+FFFD (as browsers decode).
// Valid input, the usual case, is handed back without a copy.
std::string utf8_lossy(std::string bytes);

bool utf8_valid(std::string_view bytes);

}  // namespace quill
