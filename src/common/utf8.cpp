#include "common/utf8.h"

#include <cstdint>
#include <cstring>

namespace quill {

Utf8Char decode_utf8_at(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t need;
    char32_t code_point;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2, code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3, code_point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4, code_point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {0, 1, false};
    }
    std::size_t i = 1;
    for (; i < need && at + i < s.size(); ++i) {
        unsigned char c = byte(at + i);
        bool fits = i == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        if (!fits) break;
        code_point = (code_point << 6) | (c & 0x3F);
    }
    if (i == need) return {code_point, need, true};
    return {0, i, false};
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence at `at`, or 0 with `bad` = how many bytes form
// the maximal invalid prefix (at least 1) that one U+FFFD stands for.
std::size_t sequence_at(std::string_view s, std::size_t at, std::size_t& bad) {
    Utf8Char c = decode_utf8_at(s, at);
    if (c.valid) return c.length;
    bad = c.length;
    return 0;
}

// Offset of the first invalid sequence, or the size when there is none.
// Runs of ASCII are skipped eight bytes at a time.
std::size_t first_invalid(std::string_view s, std::size_t at, std::size_t& bad) {
    while (at < s.size()) {
        if (at + 8 <= s.size()) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        std::size_t len = sequence_at(s, at, bad);
        if (len == 0) return at;
        at += len;
    }
    return s.size();
}

}  // namespace

std::string utf8_lossy(std::string input) {
    std::size_t bad = 0;
    std::size_t at = first_invalid(input, 0, bad);
    if (at == input.size()) return input;
    std::string_view bytes(input);
    std::string out(bytes.substr(0, at));
    out.append(kReplacement);
    at += bad;
    while (at < bytes.size()) {
        std::size_t start = at;
        at = first_invalid(bytes, at, bad);
        out.append(bytes.substr(start, at - start));
        if (at < bytes.size()) {
            out.append(kReplacement);
            at += bad;
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t bad = 0;
    return first_invalid(bytes, 0, bad) == bytes.size();
}

}  // namespace quill
