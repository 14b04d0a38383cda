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

// Appends `c` as '%' and two upper-case hex digits, as URLs escape a byte.
inline void append_percent_escape(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0x0F];
}

// The value of one hex digit, or -1.
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace quill
