/*
 * Builds the About box from hint-list strings and the version constants, and decides whether the
 * version counts as old. The version date travels as text: it is parsed into a calendar date, and
 * both it and today's date become day counts that can be subtracted. If the text doesn't parse,
 * the box still appears, without the notice.
 */
#include "about/about_dialog.h"

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <string>

#include "framework/controls.h"
#include "session/help_contexts.h"

namespace about {
namespace {

constexpr std::uint16_t kFirstLine = 1139;
constexpr int kLineCount = 9;
constexpr std::uint16_t kOldNotice1 = 1784;
constexpr std::uint16_t kOldNotice2 = 1785;
constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The number must fill the whole text: from_chars skips no leading blanks, so " 4" gives nothing,
// as does "4x".
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::chrono::sys_days Days(const platform::Date& d) {
    return std::chrono::sys_days(std::chrono::year(d.year) / std::chrono::month(static_cast<unsigned>(d.month)) /
                                 std::chrono::day(static_cast<unsigned>(d.day)));
}

// A line centred around column 20 of the dialog.
void AddCentred(TDialog& dialog, int row, std::string_view text) {
    // "May 24 1993" has 11 characters, so it starts at column 20 - 5 = 15.
    const int left = 20 - static_cast<int>(text.size()) / 2;
    dialog.Insert(std::make_unique<TStaticText>(TRect(left, row, 39, row + 1), text));
}

}  // namespace

std::optional<platform::Date> ParseVersionDate(std::string_view text) {
    if (text.size() != 11 || text[3] != ' ' || text[6] != ' ') return std::nullopt;
    std::string month;
    // Upper-cased to match kMonths, so "May" and "MAY" both give month 5.
    for (char c : text.substr(0, 3)) month += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int monthNumber = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == month) monthNumber = static_cast<int>(i) + 1;
    }
    const auto day = Number(text.substr(4, 2));
    const auto year = Number(text.substr(7, 4));
    if (monthNumber == 0 || !day || !year) return std::nullopt;
    const std::chrono::year_month_day ymd(std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(monthNumber)),
                                          std::chrono::day(static_cast<unsigned>(*day)));
    // Rejects days the month lacks, such as Feb 30, so Days gets only real dates from here.
    if (!ymd.ok()) return std::nullopt;
    const platform::Date date{*year, monthNumber, *day};
    return date;
}

bool VersionIsOld(const platform::Date& version, const platform::Date& today) {
    // For May 24 1993, May 24 1994 is exactly 365 days later and not yet old; May 25 is. An
    // earlier today gives a negative count, hence false.
    return (Days(today) - Days(version)).count() > 365;
}

std::unique_ptr<TDialog> MakeAboutDialog(const TStringList& hints, const platform::Date& today) {
    auto dialog = std::make_unique<TDialog>(TRect(19, 2, 59, 21), "About ORVA");
    // Fills rows 2 to 10; the notice's rows 14 and 15 end just above the button at row 16.
    for (int i = 0; i < kLineCount; ++i) {
        AddCentred(*dialog, 2 + i, hints.Get(static_cast<std::uint16_t>(kFirstLine + i)));
    }
    AddCentred(*dialog, 12, "Version " + std::string(kVersionNumber));
    AddCentred(*dialog, 13, kVersionDate);
    if (const auto date = ParseVersionDate(kVersionDate); date && VersionIsOld(*date, today)) {
        AddCentred(*dialog, 14, hints.Get(kOldNotice1));
        AddCentred(*dialog, 15, hints.Get(kOldNotice2));
    }
    auto* ok = dialog->Insert(std::make_unique<TButton>(TRect(15, 16, 25, 18), " O~K~ ", cmOK, bfNormal));
    ok->helpCtx = session::hcOkButton;
    ok->Select();
    return dialog;
}

}  // namespace about
