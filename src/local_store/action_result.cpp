#include "local_store/action_result.h"

#include <chrono>
#include <cstdio>

namespace quill {

nlohmann::json runtime_action_result(std::int64_t rows_affected, std::optional<std::int64_t> last_insert_id) {
    nlohmann::json result = nlohmann::json::object();
    result["rowsAffected"] = rows_affected;
    result["lastInsertId"] = last_insert_id ? nlohmann::json(*last_insert_id) : nlohmann::json(nullptr);
    result["rows"] = nlohmann::json::array();
    return result;
}

std::string iso_string_from_unix_seconds(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    std::int64_t days = seconds / 86400;
    std::int64_t time_of_day = seconds % 86400;

    // Civil date from a day count in the proleptic Gregorian calendar, counted
    // in eras of 400 years that start on March 1st so that the leap day falls
    // at the end of each year. Every value here is non-negative, so the
    // truncating divisions are exact floors.
    std::int64_t z = days + 719468;
    std::int64_t era = z / 146097;
    std::int64_t doe = z - era * 146097;                                     // day of era [0, 146096]
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // year of era [0, 399]
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // day of year from March 1st
    std::int64_t mp = (5 * doy + 2) / 153;                                    // month from March [0, 11]
    std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);

    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(time_of_day / 3600), static_cast<long long>(time_of_day % 3600 / 60),
                  static_cast<long long>(time_of_day % 60));
    return text;
}

std::string now_iso_string() {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // duration_cast truncates toward zero: the fraction of a second is dropped.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return iso_string_from_unix_seconds(static_cast<std::int64_t>(seconds));
}

}  // namespace quill
