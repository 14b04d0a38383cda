// Turns one path segment that comes from outside (a service id, a configuration
// id, a part of a runtime file path) into a name that cannot leave its folder.
#pragma once

#include <string>
#include <string_view>

namespace quill {

// The characters a sanitised name keeps: ASCII letters, digits, '-', '.', '_'.
bool is_kept_name_char(unsigned char c);

// Keeps ASCII letters, digits, '-', '.' and '_'; every other character (each
// UTF-8 code point, not each byte) becomes '_'; "", "." and ".." become "_".
std::string sanitize_path_segment(std::string_view segment);

}  // namespace quill
