// The About box: a 40 x 19 dialog "About ORVA" with nine centred lines from the hint list
// (1139 to 1147), the version and its date, and, when today lies more than 365 days
// after that date, the notice of strings 1784 and 1785; an OK button (help context 1110)
// has the focus. A missing string gives an empty line.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "framework/dialog.h"
#include "framework/string_list.h"
#include "platform/clock.h"

namespace about {

inline constexpr std::string_view kVersionNumber = "1.3e";
inline constexpr std::string_view kVersionDate = "May 24 1993";

// A date written "Mmm dd yyyy" (the month's first three letters), or nothing.
std::optional<platform::Date> ParseVersionDate(std::string_view text);
// True when today lies more than 365 days after the date.
bool VersionIsOld(const platform::Date& version, const platform::Date& today);

std::unique_ptr<TDialog> MakeAboutDialog(const TStringList& hints, const platform::Date& today);

}  // namespace about
