/*
 * Parses the overlay text and answers questions about the resulting JSON. Lookups step through
 * nullable pointers into the caller's JSON value, so a missing key or a wrong type at one level
 * passes down as null and ends as an empty answer. Texts are returned as copies, while the pointer
 * from overlay_lookup_root is good only as long as the overlay it came from.
 */
#include "config/overlay_lookup.h"

#include <array>

namespace quill {

using nlohmann::json;

namespace {

// The member `key` of `value` when `value` is an object holding it.
const json* member(const json* value, std::string_view key) {
    // Accepting null lets calls nest: with no "app" object, looking up "name" inside it gives null
    // too.
    if (!value || !value->is_object()) return nullptr;
    auto it = value->find(key);
    return it == value->end() ? nullptr : &*it;
}

std::optional<std::string> text_of(const json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

std::optional<json> parse_overlay(std::string_view text) {
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    auto value = json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

const json* overlay_lookup_root(const json& overlay) {
    if (!overlay.is_object()) return nullptr;
    // The test is on the pointer, so a "config" holding null or a number is still the root, and
    // lookups below it find nothing.
    if (const json* config = member(&overlay, "config")) return config;
    return &overlay;
}

std::optional<std::string> active_config_id_in(const json& overlay) {
    const json* root = overlay_lookup_root(overlay);
    // An "appName" of 5 falls through to the next place, but an empty text counts as found and
    // ends the search.
    if (auto id = text_of(member(root, "appName"))) return id;
    if (auto id = text_of(member(member(root, "app"), "name"))) return id;
    return text_of(member(member(root, "_meta"), "configurationId"));
}

std::optional<std::string> string_or_first_at(const json& root, std::string_view section, std::string_view key) {
    const json* value = member(member(&root, section), key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (!value->is_object()) return std::nullopt;
    // A present "prod" or "dev" decides on its own, even when it is no text.
    if (const json* prod = member(value, "prod")) return text_of(prod);
    if (const json* dev = member(value, "dev")) return text_of(dev);
    // An empty object has no first entry, so begin() must not be dereferenced.
    if (value->empty()) return std::nullopt;
    return text_of(&value->begin().value());  // keys are kept sorted
}

std::optional<std::string> remote_base_url_in(const json& overlay) {
    const json* root = overlay_lookup_root(overlay);
    if (!root) return std::nullopt;
    static constexpr std::array<std::string_view, 3> sections = {"webserver", "server", "sync"};
    for (auto section : sections) {
        for (auto key : {"baseUrl", "url"}) {
            if (auto url = string_or_first_at(*root, section, key)) return url;
        }
    }
    return std::nullopt;
}

std::optional<std::string> overlay_member_text(const json& overlay, std::string_view key) {
    // Starts at the overlay itself, not at the lookup root. A member holding JSON null yields the
    // text "null".
    const json* value = member(&overlay, key);
    if (!value) return std::nullopt;
    // Parsed text always writes back; replacing keeps the writer from ever aborting.
    return value->dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace quill
