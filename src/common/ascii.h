// ASCII-only character classes and case folding. Protocol tokens (header
// names, schemes, methods, file extensions, flag words) are compared this way
// rather than with tolower/toupper, which follow the C locale that GTK sets
// from the user's environment: a Turkish 8-bit locale lowers 'I' to a dotless
// i and raises 'i' to a dotted capital, neither of them ASCII.
#pragma once

#include <string>
#include <string_view>

namespace quill {

constexpr bool is_ascii_alnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` with only A-Z lowered.
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

}  // namespace quill
