// What the host reads out of a parsed configuration overlay: the active
// configuration id, the remote base URL and the two files it carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quill {

// Parses overlay text; nothing when it is no JSON (the empty text included).
std::optional<nlohmann::json> parse_overlay(std::string_view text);

// Where lookups start: the value of `config` when the overlay has that key
// (whatever it holds), else the overlay itself; nullptr when the overlay is
// not an object.
const nlohmann::json* overlay_lookup_root(const nlohmann::json& overlay);

// The first text of root `appName`, root `app`.`name`, root `_meta`.`configurationId`.
std::optional<std::string> active_config_id_in(const nlohmann::json& overlay);

// root.section.key as text: a text yields itself; an object yields its "prod"
// entry if it has one, else its "dev" entry, else its first entry in sorted key
// order, each only when that entry is text.
std::optional<std::string> string_or_first_at(const nlohmann::json& root, std::string_view section,
                                              std::string_view key);

// The first of webserver/server/sync, each with baseUrl then url, that yields a text.
std::optional<std::string> remote_base_url_in(const nlohmann::json& overlay);

// The overlay's top-level `key` written as compact JSON with sorted keys
// ("app.config.json" is `config`, "build-info.json" is `buildInfo`).
std::optional<std::string> overlay_member_text(const nlohmann::json& overlay, std::string_view key);

}  // namespace quill
