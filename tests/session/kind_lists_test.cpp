// The kind string lists: field labels and the initial choice lists of both data kinds.
#include <gtest/gtest.h>

#include "framework/resource.h"
#include "session/kind_lists.h"

namespace {

using session::FieldLabel;
using store::DataKind;

// Returns a copy, so the list outlives the resource file opened here. A missing list is reported
// and replaced by an empty one, because a fatal assertion cannot be used in a function that
// returns a value.
TStringList KindList(const char* name) {
    auto r = TResourceFile::Open(ORVA_RESOURCE_FILE);
    EXPECT_TRUE(r);
    auto list = r->LoadStringList(name);
    EXPECT_TRUE(list) << name;
    return list ? *list : TStringList();
}

// Field numbers run from 1 to 30 in both kinds, but the same number can carry another label: 9 is
// the growth habit in one and the plant form in the other.
TEST(KindLists, FieldLabels) {
    const TStringList wdy = KindList(session::kLandscapeKindList);
    const TStringList grb = KindList(session::kHerbaceousKindList);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_FALSE(FieldLabel(wdy, DataKind::Landscape, n).empty()) << n;
        EXPECT_FALSE(FieldLabel(grb, DataKind::Herbaceous, n).empty()) << n;
    }
    EXPECT_EQ(FieldLabel(wdy, DataKind::Landscape, 1), "Plant Name:");
    EXPECT_EQ(FieldLabel(wdy, DataKind::Landscape, 9), "Growth Habit:");
    EXPECT_EQ(FieldLabel(grb, DataKind::Herbaceous, 9), "Plant Form:");
    EXPECT_EQ(FieldLabel(grb, DataKind::Herbaceous, 18), "Life Expectancy:");
    EXPECT_EQ(FieldLabel(wdy, DataKind::Landscape, 30), "Notes:");
    EXPECT_EQ(wdy.Get(1), "RESIZE/MOVE");
    EXPECT_EQ(grb.Get(1453), "HELP");
}

// Fills a fresh history block on each call, so the entries come from the set-up alone and not from
// an earlier kind. List numbers must fit in a byte.
std::vector<std::string> Lists(DataKind kind, const TStringList& kindList, int list) {
    THistoryBlock block;
    session::SetUpChoiceLists(kind, kindList, block);
    return block.Entries(static_cast<std::uint8_t>(list));
}

TEST(KindLists, InitialChoicesInKeyOrderNoChoiceFirst) {
    const TStringList wdy = KindList(session::kLandscapeKindList);
    const TStringList grb = KindList(session::kHerbaceousKindList);
    const std::vector<std::string> zones = {"No Choice",       "#1/ Below -50 F", "#2/-50 to -40 F", "#3/-40 to -30 F",
                                            "#4/-30 to -20 F", "#5/-20 to -10 F", "#6/-10 to   0 F", "#7/  0 to  10 F",
                                            "#8/ 10 to  20 F", "#9/ 20 to  30 F", "#10/30 to  40 F"};
    EXPECT_EQ(Lists(DataKind::Landscape, wdy, 119), zones);
    EXPECT_EQ(Lists(DataKind::Herbaceous, grb, 119), zones);
    EXPECT_EQ(Lists(DataKind::Landscape, wdy, 110), (std::vector<std::string>{"No Choice", "Compact", "Medium", "Open"}));
    EXPECT_EQ(Lists(DataKind::Herbaceous, grb, 105),
              (std::vector<std::string>{"No Choice", "Herbaceous Orn.", "Woody Orn."}));
    EXPECT_EQ(Lists(DataKind::Herbaceous, grb, 122)[3], "Neutral   (7.0)");
    EXPECT_EQ(Lists(DataKind::Landscape, wdy, 200), std::vector<std::string>{});  // the family list starts empty

    // Entry counts by kind and list number, the first column being list 105 and "No Choice"
    // included. The zone list 119 is column 14 and has 11 in both rows: "No Choice" and ten zones.
    const int counts[2][25] = {
        {6, 8, 16, 16, 16, 4, 6, 16, 16, 16, 15, 16, 14, 9, 11, 11, 8, 7, 9, 4, 5, 6, 16, 16, 16},
        {3, 12, 16, 16, 14, 4, 6, 16, 14, 16, 15, 11, 12, 7, 11, 11, 9, 8, 10, 4, 5, 6, 16, 16, 16}};
    for (int k = 0; k < 2; ++k) {
        const DataKind kind = k == 0 ? DataKind::Landscape : DataKind::Herbaceous;
        const TStringList& list = k == 0 ? wdy : grb;
        THistoryBlock block;
        session::SetUpChoiceLists(kind, list, block);
        for (int n = 105; n <= 129; ++n) {
            const auto entries = block.Entries(static_cast<std::uint8_t>(n));
            // Fatal, so that entries[0] below is not read from a list that came back empty.
            ASSERT_EQ(static_cast<int>(entries.size()), counts[k][n - 105]) << k << "/" << n;
            EXPECT_EQ(entries[0], "No Choice");
            // Choices may fill 15 characters exactly, as "#1/ Below -50 F" does.
            for (const std::string& e : entries) EXPECT_LE(e.size(), 15u) << e;
        }
        // The three Use lists start equal; height and spread too.
        EXPECT_EQ(block.Entries(127), block.Entries(128));
        EXPECT_EQ(block.Entries(127), block.Entries(129));
        EXPECT_EQ(block.Entries(107), block.Entries(108));
    }
}

}  // namespace
