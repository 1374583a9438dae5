// The date that the sample tables carry as their date of last update: the build's date.
// A build that sets SOURCE_DATE_EPOCH (seconds since 1970, UTC) gets that day, so that two
// builds of the same source give the same bytes; without it, today.
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"

namespace mkdata {

// The day of SOURCE_DATE_EPOCH (UTC) when it is set, else today. A value that is not a plain
// count of seconds gives nothing and the reason in *error.
std::optional<platform::Date> BuildDate(const char* sourceDateEpoch, std::string* error);

}  // namespace mkdata
