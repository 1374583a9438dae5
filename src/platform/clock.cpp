/*
 * Reads the system clock and breaks it into local time with localtime_r, which fills a buffer on
 * the caller's stack, for both the time of day and the date.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace platform {

std::uint32_t ClockMs() {
    struct timeval tv {};
    ::gettimeofday(&tv, nullptr);
    struct tm local {};
    const time_t secs = tv.tv_sec;
    ::localtime_r(&secs, &local);
    const std::uint32_t ms = static_cast<std::uint32_t>(
        ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 1000 + tv.tv_usec / 1000);
    // Integer division drops the last digit: 43200987 becomes 43200980.
    return ms / 10 * 10;
}

Date Today() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
