#include "common/path_segment.h"

namespace quill {

namespace {

bool kept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// Bytes of one UTF-8 sequence starting with `lead`; a stray byte counts as one.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

std::string sanitize_path_segment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return "_";
    std::string out;
    out.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size();) {
        auto c = static_cast<unsigned char>(segment[i]);
        if (kept(c)) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t len = sequence_length(c);
        std::size_t j = i + 1;
        while (j < segment.size() && j < i + len && (static_cast<unsigned char>(segment[j]) & 0xC0) == 0x80) ++j;
        out.push_back('_');
        i = j;
    }
    return out;
}

}  // namespace quill
