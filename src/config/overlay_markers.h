// The marker lines that enclose a configuration overlay at the end of the
// executable.
#pragma once

#include <string_view>

// The program holds its copy of the markers as one run of bytes: the begin line
// directly followed by the end line. Kept as a single object with external
// linkage so that no other complete copy of either marker lands in the
// program's data; the scan below then finds this pair in an executable with
// nothing appended and reads the empty text between them.
extern "C" const char quillaron_overlay_marker_pair[];

namespace quill {

inline constexpr std::size_t kOverlayBeginMarkerSize = 26;  // name and a line feed
inline constexpr std::size_t kOverlayEndMarkerSize = 25;    // line feed, name, line feed

inline std::string_view overlay_begin_marker() {
    return {quillaron_overlay_marker_pair, kOverlayBeginMarkerSize};
}
inline std::string_view overlay_end_marker() {
    return {quillaron_overlay_marker_pair + kOverlayBeginMarkerSize, kOverlayEndMarkerSize};
}

}  // namespace quill
