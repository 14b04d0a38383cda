#include "config/overlay_scan.h"

#include <algorithm>

#include "common/utf8.h"
#include "config/overlay_markers.h"

namespace quill {

namespace {

std::optional<std::string> checked_text(std::string text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> find_overlay_text(std::string_view image) {
    const auto begin = overlay_begin_marker();
    const auto end = overlay_end_marker();
    std::size_t at = image.rfind(begin);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t p = at + begin.size();
    if (image.size() - p < end.size()) return std::nullopt;
    std::size_t stop = image.find(end, p);
    if (stop == std::string_view::npos) return std::nullopt;
    return checked_text(std::string(image.substr(p, stop - p)));
}

std::optional<std::string> scan_overlay_text(std::uint64_t size, const ReadAt& read_at, std::size_t chunk) {
    const auto begin = overlay_begin_marker();
    const auto end = overlay_end_marker();
    chunk = std::max<std::size_t>(chunk, 1);
    if (size < begin.size()) return std::nullopt;

    // Backwards: each window covers `chunk` candidate start offsets, from `low`
    // up to `top`, plus the marker's length so that a marker split across two
    // windows is still seen whole.
    std::string window;
    std::optional<std::uint64_t> found;
    std::uint64_t top = size - begin.size();
    for (;;) {
        std::uint64_t low = top >= chunk - 1 ? top - (chunk - 1) : 0;
        window.resize(static_cast<std::size_t>(top - low) + begin.size());
        if (!read_at(low, window.size(), window.data())) return std::nullopt;
        if (std::size_t at = window.rfind(begin); at != std::string::npos) {
            found = low + at;
            break;
        }
        if (low == 0) return std::nullopt;
        top = low - 1;
    }

    // Forwards from just after that marker to the first end marker.
    std::uint64_t p = *found + begin.size();
    if (size - p < end.size()) return std::nullopt;
    std::string text;
    std::uint64_t next = p;
    while (next < size) {
        std::size_t old_size = text.size();
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(chunk, end.size()), size - next));
        text.resize(old_size + n);
        if (!read_at(next, n, text.data() + old_size)) return std::nullopt;
        next += n;
        // Search from where a marker straddling the old end could start.
        std::size_t from = old_size >= end.size() - 1 ? old_size - (end.size() - 1) : 0;
        if (std::size_t stop = text.find(end, from); stop != std::string::npos) {
            text.resize(stop);
            return checked_text(std::move(text));
        }
    }
    return std::nullopt;
}

}  // namespace quill
