// The clock as the program reads it.
#pragma once

#include <cstdint>

namespace platform {

// Local time of day in milliseconds since midnight, in steps of 10 ms.
std::uint32_t ClockMs();

struct Date {
    int year;   // four digits
    int month;  // 1..12
    int day;    // 1..31
};
Date Today();

}  // namespace platform
