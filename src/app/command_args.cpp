/*
 * Turns the payload of one command call into typed arguments. The public readers all go through
 * one lookup that has three outcomes: an error for a bytes payload, a null pointer for an absent
 * key, or a pointer to the value. Each reader then decides what absent and null mean and checks
 * the type. The depth check stands apart from them and has to run first. Failures come back as
 * texts that name the key and the command.
 */
#include "app/command_args.h"

#include "common/json_depth.h"
#include "common/json_describe.h"

namespace quill {

std::string CommandArgs::error(std::string_view key, std::string_view detail) const {
    return "invalid args `" + std::string(key) + "` for command `" + call_.name + "`: " + std::string(detail);
}

std::string CommandArgs::missing(std::string_view key) const {
    // For `contents` of write_runtime_config_text the detail reads "command
    // write_runtime_config_text missing required key contents", after the usual prefix from
    // error().
    return error(key, "command " + call_.name + " missing required key " + std::string(key));
}

std::optional<std::string> CommandArgs::too_deep() const {
    const auto* args = std::get_if<nlohmann::json>(&call_.payload);
    if (!args) return std::nullopt;
    const std::string detail = "invalid value: " + too_deep_text();
    // A payload that is no object has no key to blame, so it is measured whole and the text leaves
    // the key out.
    if (!args->is_object()) {
        if (!json_deeper_than(*args)) return std::nullopt;
        return "invalid args for command `" + call_.name + "`: " + detail;
    }
    // Each member is measured by itself, so the enclosing object does not count towards the depth.
    // Members come in key order, not in the order the page wrote them.
    for (const auto& [key, value] : args->items())
        if (json_deeper_than(value)) return error(key, detail);
    return std::nullopt;
}

Result<const nlohmann::json*> CommandArgs::lookup(std::string_view key) const {
    // This fails the optional readers too: a bytes payload is never taken for an absent argument.
    if (std::holds_alternative<std::vector<std::uint8_t>>(call_.payload)) {
        return fail(error(key, "command " + call_.name + " expected a value for key " + std::string(key) +
                                   " but the IPC call used a bytes payload"));
    }
    const auto& args = std::get<nlohmann::json>(call_.payload);
    // A payload such as null or an array acts as if the key were missing: optional readers give
    // their empty value, required ones fail.
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    if (it == args.end()) return nullptr;
    // Points into the call's payload, so it must not outlive the call or a change to it.
    return &*it;
}

Result<std::string> CommandArgs::required_text(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr) return fail(missing(key));
    // An explicit null lands here as a type error, not as a missing key.
    if (!found->is_string()) return fail(error(key, invalid_type(*found, "a string")));
    return found->get<std::string>();
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr || found->is_null()) return std::optional<std::string>{};
    if (!found->is_string()) return fail(error(key, invalid_type(*found, "a string")));
    return std::optional<std::string>{found->get<std::string>()};
}

Result<std::optional<nlohmann::json>> CommandArgs::optional_value(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr || found->is_null()) return std::optional<nlohmann::json>{};
    return std::optional<nlohmann::json>{*found};
}

Result<nlohmann::json> CommandArgs::optional_object(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr || found->is_null()) return nlohmann::json::object();
    if (!found->is_object()) return fail(error(key, invalid_type(*found, "a map")));
    return *found;
}

Result<Bytes> CommandArgs::required_bytes(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr) return fail(missing(key));
    const auto& value = *found;
    if (!value.is_array()) return fail(error(key, invalid_type(value, "a sequence")));
    Bytes out;
    out.reserve(value.size());
    for (const auto& element : value) {
        if (element.is_number_unsigned() || element.is_number_integer()) {
            // The value is compared in the type it is stored in: 255 passes, while 256 and -1 are
            // refused as values. A fraction such as 1.0 is stored as a float and fails below as a
            // wrong type.
            bool in_range = element.is_number_unsigned() ? element.get<std::uint64_t>() <= 255
                                                         : element.get<std::int64_t>() >= 0 &&
                                                               element.get<std::int64_t>() <= 255;
            if (!in_range) return fail(error(key, invalid_value(element, "u8")));
            out.push_back(static_cast<std::uint8_t>(element.get<std::int64_t>()));
        } else {
            return fail(error(key, invalid_type(element, "u8")));
        }
    }
    return out;
}

Result<nlohmann::json> CommandArgs::required_raw(std::string_view key) const {
    const nlohmann::json* found = QUILL_TRY(lookup(key));
    if (found == nullptr) return fail(missing(key));
    // Null counts as present here and is left to the record's decoder.
    return *found;
}

}  // namespace quill
