// The About box: its layout, the version date and the version-age notice.
#include <gtest/gtest.h>

#include "about/about_dialog.h"
#include "framework/controls.h"

namespace about {
namespace {

TEST(VersionDate, ParsesMonthDayYear) {
    const auto d = ParseVersionDate(kVersionDate);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, 1993);
    EXPECT_EQ(d->month, 5);
    EXPECT_EQ(d->day, 24);
    EXPECT_TRUE(ParseVersionDate("dec 01 2000"));
    // Each text breaks one rule: no text at all, a two-digit year, an unknown month name, a day
    // that is not in the calendar, a signed day, a doubled blank.
    for (const char* bad : {"", "May 24 93", "Mai 24 1993", "Feb 30 1993", "May -1 1993", "May 24  1993"}) {
        EXPECT_FALSE(ParseVersionDate(bad)) << bad;
    }
}

TEST(VersionDate, OldAfterMoreThan365Days) {
    const platform::Date version{1993, 5, 24};
    // No 29 February lies between these dates, so the same day a year later is exactly the limit
    // and still young; the next day, the 366th, is the first old one.
    EXPECT_FALSE(VersionIsOld(version, {1994, 5, 24}));  // 365 days
    EXPECT_TRUE(VersionIsOld(version, {1994, 5, 25}));
    EXPECT_FALSE(VersionIsOld(version, {1993, 1, 1}));   // a clock before the version
}

// Keeps the order of the subviews, which the layout test relies on when it picks texts by index.
// The pointers stay the dialog's and are good only while it lives.
std::vector<TStaticText*> Texts(TDialog& d) {
    std::vector<TStaticText*> out;
    for (TView* v : d.Subviews()) {
        if (auto* t = dynamic_cast<TStaticText*>(v)) out.push_back(t);
    }
    return out;
}

TEST(AboutDialog, LayoutAndNotice) {
    TStringList hints;
    hints.Put(1139, "Orvantis");
    hints.Put(1784, "This version is getting old. Check");
    hints.Put(1785, "on availability of a newer version.");
    // Eight days after the version date, so the dialog must come without the notice.
    auto young = MakeAboutDialog(hints, {1993, 6, 1});
    EXPECT_EQ(young->title, "About ORVA");
    EXPECT_EQ(young->size, (TPoint{40, 19}));
    auto texts = Texts(*young);
    ASSERT_EQ(texts.size(), 11u);  // nine lines, the version and its date
    EXPECT_EQ(texts[0]->text, "Orvantis");
    EXPECT_EQ(texts[0]->origin, (TPoint{16, 2}));  // 20 - 8/2
    // The view runs on to column 39, so it is 23 wide here, not the 8 characters of its text.
    EXPECT_EQ(texts[0]->size.x, 39 - 16);
    EXPECT_EQ(texts[1]->text, "");                 // a missing string gives an empty line
    EXPECT_EQ(texts[9]->text, "Version 1.3e");
    // Twelve characters centred on column 20 start at 20 - 12/2 = 14.
    EXPECT_EQ(texts[9]->origin, (TPoint{14, 12}));
    EXPECT_EQ(texts[10]->origin.y, 13);

    auto old = MakeAboutDialog(hints, {2026, 1, 1});
    texts = Texts(*old);
    // The notice adds its two lines after the eleven others, so the earlier indexes stay the same.
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[11]->origin, (TPoint{3, 14}));
    EXPECT_EQ(texts[12]->text, "on availability of a newer version.");
    EXPECT_EQ(texts[12]->origin.y, 15);

    TButton* ok = nullptr;
    for (TView* v : old->Subviews()) {
        if (auto* b = dynamic_cast<TButton*>(v)) ok = b;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetBounds(), TRect(15, 16, 25, 18));
    EXPECT_EQ(ok->command, cmOK);
    EXPECT_EQ(ok->flags, bfNormal);
    EXPECT_EQ(ok->helpCtx, 1110);
    EXPECT_EQ(old->current, ok);
}

}  // namespace
}  // namespace about
