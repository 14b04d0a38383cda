#include "local_store/action_params.h"

#include <charconv>
#include <limits>

#include "common/ascii.h"
#include "common/utf8.h"

namespace quill {

namespace {

using nlohmann::json;

const json* find_param(const json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

std::string missing(std::string_view key) { return "Missing " + std::string(key) + " parameter"; }

// A JSON integer that fits in a signed 64-bit value. The parser keeps
// non-negative integers as unsigned, so both kinds are checked; numbers with a
// fraction or an exponent are floats and never count.
std::optional<std::int64_t> json_i64(const json& value) {
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// An optional '+' or '-' and at least one ASCII digit, nothing else.
std::optional<std::int64_t> text_i64(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars takes a leading '-' but not a '+'.
    std::string_view number = text[0] == '+' ? digits : text;
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), out);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return out;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The well-formed character at the start of `bytes`; nothing for a malformed one.
std::optional<Utf8Char> decode_first(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    Utf8Char c = decode_utf8_at(bytes, 0);
    if (!c.valid) return std::nullopt;
    return c;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    while (auto first = decode_first(text)) {
        if (!is_white_space(first->code_point)) break;
        text.remove_prefix(first->length);
    }
    while (!text.empty()) {
        // Step back over continuation bytes to the start of the last sequence.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        auto last = decode_first(text.substr(start));
        if (!last || start + last->length != text.size() || !is_white_space(last->code_point)) break;
        text.remove_suffix(last->length);
    }
    return text;
}

Result<std::int64_t> required_i64_param(const json& params, std::string_view key) {
    const json* value = find_param(params, key);
    if (!value) return fail(missing(key));
    std::optional<std::int64_t> out;
    if (value->is_string())
        out = text_i64(value->get_ref<const std::string&>());
    else
        out = json_i64(*value);
    if (!out) return fail(missing(key));
    return *out;
}

Result<std::string> required_text_param(const json& params, std::string_view key) {
    const json* value = find_param(params, key);
    if (!value || !value->is_string()) return fail(missing(key));
    auto trimmed = trim_unicode_space(value->get_ref<const std::string&>());
    if (trimmed.empty()) return fail(missing(key));
    return std::string(trimmed);
}

std::optional<bool> bool_param(const json& params, std::string_view key) {
    const json* value = find_param(params, key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) {
        auto n = json_i64(*value);
        if (!n) return std::nullopt;
        return *n != 0;
    }
    if (value->is_string()) {
        // Only ASCII letters are folded, and no white space is dropped.
        std::string lowered = ascii_lower(value->get_ref<const std::string&>());
        return lowered == "1" || lowered == "yes" || lowered == "true";
    }
    return std::nullopt;
}

}  // namespace quill
