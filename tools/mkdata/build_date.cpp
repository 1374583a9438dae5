/*
 * Reads the text of SOURCE_DATE_EPOCH as seconds and turns them into a UTC calendar day; only a
 * null pointer means today, while an empty text is an error.
 */
#include "mkdata/build_date.h"

#include <charconv>
#include <cstring>
#include <ctime>

namespace mkdata {

std::optional<platform::Date> BuildDate(const char* sourceDateEpoch, std::string* error) {
    if (!sourceDateEpoch) return platform::Today();
    const char* end = sourceDateEpoch + std::strlen(sourceDateEpoch);
    long long seconds = 0;
    const auto [stop, failure] = std::from_chars(sourceDateEpoch, end, seconds);
    struct tm utc {};
    const time_t when = static_cast<time_t>(seconds);
    // The stop check refuses trailing characters, as in "12x".
    if (failure != std::errc() || stop != end || seconds < 0 || !::gmtime_r(&when, &utc) || utc.tm_year + 1900 > 9999) {
        *error = std::string("SOURCE_DATE_EPOCH is not a count of seconds: ") + sourceDateEpoch;
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0.
    return platform::Date{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

}  // namespace mkdata
