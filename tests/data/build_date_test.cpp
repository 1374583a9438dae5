// The build's date for the sample tables: the day of SOURCE_DATE_EPOCH (UTC), else today;
// and two builds of a sample table with the same SOURCE_DATE_EPOCH give the same bytes.
#include "mkdata/build_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace mkdata {
namespace {

TEST(BuildDate, IsTheUtcDayOfSourceDateEpochOrToday) {
    struct Case {
        const char* epoch;
        platform::Date day;
    };
    const Case cases[] = {
        {"0", {1970, 1, 1}},
        {"981158400", {2001, 2, 3}},
        {"1767225599", {2025, 12, 31}},  // the last second of a year, whatever the local zone
        {"1767225600", {2026, 1, 1}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto day = BuildDate(c.epoch, &error);
        ASSERT_TRUE(day) << c.epoch << ": " << error;
        EXPECT_EQ(day->year * 10000 + day->month * 100 + day->day, c.day.year * 10000 + c.day.month * 100 + c.day.day)
            << c.epoch;
    }
    std::string error;
    const auto today = BuildDate(nullptr, &error);
    const platform::Date now = platform::Today();
    ASSERT_TRUE(today);
    EXPECT_EQ(today->year, now.year);
}

TEST(BuildDate, AValueThatIsNoCountOfSecondsIsRefused) {
    for (const char* epoch : {"", "12x", "-5", " 12", "1.5", "99999999999999999999"}) {
        std::string error;
        EXPECT_FALSE(BuildDate(epoch, &error)) << epoch;
        EXPECT_NE(error.find("SOURCE_DATE_EPOCH"), std::string::npos) << epoch;
    }
}

TEST(BuildDate, TwoBuildsWithTheSameSourceDateEpochGiveTheSameBytes) {
    testing_support::TempDir dir;
    const std::string build = std::string(ORVA_MKDATA) + " L " + ORVA_SAMPLE_SOURCE_DIR + "plants.txt ";
    const std::string dated = "SOURCE_DATE_EPOCH=981158400 " + build;
    ASSERT_EQ(std::system((dated + (dir / "ONE.DBF")).c_str()), 0);
    ASSERT_EQ(std::system((dated + (dir / "TWO.DBF")).c_str()), 0);
    const std::string one = dir.ReadFile("ONE.DBF");
    EXPECT_EQ(one.substr(1, 3), std::string("\x65\x02\x03"));
    EXPECT_EQ(one, dir.ReadFile("TWO.DBF"));
    EXPECT_NE(std::system(("SOURCE_DATE_EPOCH=soon " + build + (dir / "BAD.DBF") + " 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace mkdata
