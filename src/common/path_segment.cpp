/*
 * Rewrites a segment left to right, copying kept ASCII bytes and stepping over anything else one
 * decoded character at a time.
 */
#include "common/path_segment.h"

#include "common/ascii.h"
#include "common/utf8.h"

namespace quill {

bool is_kept_name_char(unsigned char c) { return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_'; }

std::string sanitize_path_segment(std::string_view segment) {
    // Tested whole because dots are kept below: ".." would otherwise come out unchanged.
    if (segment.empty() || segment == "." || segment == "..") return "_";
    std::string out;
    out.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size();) {
        auto c = static_cast<unsigned char>(segment[i]);
        if (is_kept_name_char(c)) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // One '_' per character; a malformed sequence counts as one too.
        out.push_back('_');
        // The length is at least 1, so the loop always advances; "é/a" gives "__a".
        i += decode_utf8_at(segment, i).length;
    }
    return out;
}

}  // namespace quill
