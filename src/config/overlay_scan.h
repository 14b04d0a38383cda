// Finding the configuration overlay text in the bytes of an executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The plain rule over a whole image in memory: the last begin marker, then the
// first end marker after it; the bytes between must be valid UTF-8. Earlier
// begin markers are never tried again.
std::optional<std::string> find_overlay_text(std::string_view image);

// Fills `out` with exactly `length` bytes from `offset`; false on any failure.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t length, char* out)>;

// The same answer as find_overlay_text over an image of `size` bytes, reading
// it backwards in chunks through `read_at`: the overlay sits at the very end,
// so the cost follows the overlay's size, not the executable's.
std::optional<std::string> scan_overlay_text(std::uint64_t size, const ReadAt& read_at,
                                             std::size_t chunk = 64 * 1024);

}  // namespace quill
