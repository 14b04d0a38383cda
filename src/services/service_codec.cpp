// The wire form of ServiceRequest and ServiceResponse. Refusals use the JSON
// decoder's standard wording, which the page shows as it is.
#include <array>

#include "common/json_describe.h"
#include "services/service_request.h"

namespace quill {

namespace {

using nlohmann::json;

// Reads a parsed JSON value into a ServiceRequest and writes a ServiceResponse as ordered JSON.
// decode_service_request picks the object or the array reader by the kind of the value, and both
// walk kFields by index and pass each value to read_field. The order of that table, the case
// numbers in read_field and the positions in the array form must therefore agree. The first
// failure ends the decoding, and its text is what the caller gets.
constexpr std::string_view kStruct = "struct ServiceRequest";
// The three required fields come first, since from_object looks for missing ones at indexes 0 to 2
// only.
constexpr std::array<const char*, 6> kFields = {"serviceId", "method", "url", "headers", "body", "cacheKey"};

Status read_text(const json& value, std::string& out) {
    if (!value.is_string()) return fail(invalid_type(value, "a string"));
    out = value.get<std::string>();
    return {};
}

Status read_optional_text(const json& value, std::optional<std::string>& out) {
    // Null leaves the field empty, just as leaving it out of the object form does.
    if (value.is_null()) return {};
    std::string text;
    if (auto ok = read_text(value, text); !ok) return ok;
    out = std::move(text);
    return {};
}

Status read_headers(const json& value, std::optional<std::map<std::string, std::string>>& out) {
    if (value.is_null()) return {};
    if (!value.is_object()) return fail(invalid_type(value, "a map"));
    std::map<std::string, std::string> headers;
    for (const auto& [name, text] : value.items()) {
        // The entry exists before its text is read, so a bad value leaves a half-filled map; it is
        // the local one, and `out` stays unset.
        if (auto ok = read_text(text, headers[name]); !ok) return ok;
    }
    out = std::move(headers);
    return {};
}

// Field `index` (in declared order) from `value` into `out`.
Status read_field(std::size_t index, const json& value, ServiceRequest& out) {
    switch (index) {
        case 0: return read_text(value, out.service_id);
        case 1: return read_text(value, out.method);
        case 2: return read_text(value, out.url);
        case 3: return read_headers(value, out.headers);
        case 4: return read_optional_text(value, out.body);
        default: return read_optional_text(value, out.cache_key);
    }
}

Result<ServiceRequest> from_object(const json& value) {
    ServiceRequest out;
    // Present fields are checked first, then the missing required ones, the
    // way the decoder walks an object before it looks for what is absent.
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        auto it = value.find(kFields[i]);
        // Only the six names are looked up, so an unknown key is ignored.
        if (it == value.end()) continue;
        QUILL_TRY(read_field(i, *it, out));
    }
    // {"serviceId":5} reports the wrong type, while {"serviceId":"a"} gets here and reports
    // `method`.
    for (std::size_t i = 0; i < 3; ++i)
        if (!value.contains(kFields[i])) return fail(std::string("missing field `") + kFields[i] + "`");
    return out;
}

Result<ServiceRequest> from_array(const json& value) {
    ServiceRequest out;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // Optional fields need a null here: three good elements fail at i = 3 with "invalid length
        // 3".
        if (i == value.size())
            return fail("invalid length " + std::to_string(i) + ", expected " + std::string(kStruct) + " with 6 elements");
        QUILL_TRY(read_field(i, value[i], out));
    }
    if (value.size() > kFields.size())
        return fail("invalid length " + std::to_string(value.size()) + ", expected fewer elements in array");
    return out;
}

}  // namespace

Result<ServiceRequest> decode_service_request(const json& value) {
    if (value.is_object()) return from_object(value);
    if (value.is_array()) return from_array(value);
    return fail(invalid_type(value, kStruct));
}

nlohmann::ordered_json service_response_json(const ServiceResponse& response) {
    // Keeps the keys as inserted; plain json would sort them.
    nlohmann::ordered_json out;
    out["status"] = response.status;
    out["ok"] = response.ok;
    out["body"] = response.body.str();
    out["fromCache"] = response.from_cache;
    return out;
}

}  // namespace quill
