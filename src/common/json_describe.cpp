/*
 * Words a JSON value for error texts: booleans, numbers and strings show their value, containers
 * just their kind, and the two message builders set that wording before the caller's expectation.
 */
#include "common/json_describe.h"

#include <cmath>
#include <sstream>

namespace quill {

namespace {

std::string format_float(double v) {
    // Whole numbers below 1e16 in size keep one decimal, so 5.0 reads "5.0" and not "5" like an
    // integer; the rest, NaN and infinities included, take the general format below.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e16) {
        std::ostringstream out;
        out.precision(1);
        out << std::fixed << v;
        return out.str();
    }
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, though 0.1 then shows as
    // 0.10000000000000001.
    out.precision(17);
    out << v;
    return out.str();
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
        case T::null: return "null";
        case T::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case T::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case T::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case T::number_float: return "floating point `" + format_float(value.get<double>()) + "`";
        // dump() adds the quotes and escapes; the replace handler puts U+FFFD for invalid UTF-8,
        // where the default handler would throw.
        case T::string: return "string " + nlohmann::json(value.get<std::string>()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case T::array: return "sequence";
        case T::object: return "map";
        case T::binary: return "byte array";
        case T::discarded: return "unit value";
    }
    return "value";
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
    return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& found, std::string_view expected) {
    return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

}  // namespace quill
