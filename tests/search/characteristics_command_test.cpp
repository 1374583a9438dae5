// The search by characteristics in the program, headless: the dialog, its drop-downs, the
// names it lists, what it remembers and what it says about the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "choice_table.h"
#include "framework/history_block.h"
#include "search/characteristics.h"
#include "session/kind_lists.h"
#include "support/app_fixture.h"

namespace search {
namespace {

using Names = std::vector<std::string>;

class CharacteristicsCommand : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Fields 14 (flower colour) and 19 (hardiness zone) as the program's choices give
        // them; field 7 holds simple values for the plain tests.
        testing::WriteChoiceTable(
            dir_ / "PLANTS.DBF",
            {
                {"Acer rubrum", {{7, "Red"}, {27, "Specimen"}, {14, "Red"}, {19, "#3/-40 to -30 F"}}},
                {"Cornus florida",
                 {{7, "White"}, {27, "Specimen"}, {29, "Hedge"}, {14, "White"}, {19, "#5/-20 to -10 F"}}},
                {"Ilex opaca", {{7, "White"}, {28, "Hedge"}, {14, "White"}, {19, "#6/-10 to   0 F"}}},
                {"Magnolia grandiflora", {{14, "White"}, {19, "#10/30 to  40 F"}}},
                {"Viburnum", {{7, "White"}, {14, "Off White"}, {19, "#2/-50 to -40 F"}}},
                {"Zelkova", {{7, "White"}, {27, "Hedge"}, {14, "White"}, {19, "#4/-30 to -20 F"}}, true},
            });
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
    }
    Names Listed() const {
        Names names;
        const TStringCollection& listed = State().dataFile.open->names;
        for (std::size_t i = 0; i < listed.Count(); ++i) names.push_back(listed.At(i));
        return names;
    }
    // Opens the dialog, empties it, types each text into its criterion's field (in
    // increasing order), and presses Do It.
    void Search(const std::vector<std::pair<int, std::string>>& criteria) {
        Command(session::cmSearchCharacteristics);
        ASSERT_TRUE(Has("Search By Characteristics"));
        S().Press(kbAltL);  // Clear
        int at = 1;
        for (const auto& [k, text] : criteria) {
            for (; at < k; ++at) S().Press(kbTab);
            S().Type(text);
        }
        for (; at <= 23; ++at) S().Press(kbTab);  // to Do It
        S().Press(kbEnter);
    }
};

TEST_F(CharacteristicsCommand, TheFieldsStandInTwoColumnsWithTheirLabelsAgainstThem) {
    Command(session::cmSearchCharacteristics);
    ASSERT_TRUE(Has("Search By Characteristics"));
    // 74 x 18 centred on the desktop (rows 1 to 23): the dialog's row 2 is screen row 5,
    // its column 16 screen column 19 (counted from 0). Each label ends just before its line.
    const TStringList& kinds = State().dataFile.open->kindList;
    for (const auto& [field, row, column] : {std::tuple{5, 5, 19}, {15, 15, 19}, {16, 5, 56}, {27, 16, 56}}) {
        const std::string label = session::FieldLabel(kinds, store::DataKind::Landscape, field);
        ASSERT_FALSE(label.empty()) << field;
        EXPECT_EQ(S().Row(row).substr(static_cast<std::size_t>(column) - label.size(), label.size()), label)
            << "field " << field << ": " << S().RowUtf8(row);
    }
    EXPECT_TRUE(Has("Do It"));
    EXPECT_TRUE(Has("Cancel"));
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Search By Characteristics"));
    EXPECT_TRUE(Listed().empty());
}

TEST_F(CharacteristicsCommand, AllGivenCriteriaMustHoldAndRepeatedSearchesAddUp) {
    Search({{3, "white"}, {23, "hedge"}});  // flower colour and the Use fields
    EXPECT_EQ(Listed(), (Names{"Cornus florida", "Ilex opaca"}));  // the deleted Zelkova never
    Search({{3, "Red"}});
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Cornus florida", "Ilex opaca"}));
}

TEST_F(CharacteristicsCommand, NoChoiceFromTheDropDownSearchesNothing) {
    Command(session::cmSearchCharacteristics);
    S().Press(kbDown);   // the first field's choices; "No Choice" is the newest
    S().Press(kbEnter);
    for (int at = 1; at <= 23; ++at) S().Press(kbTab);
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Search By Characteristics"));
    EXPECT_TRUE(Listed().empty());
}

constexpr int kFlower = 10;  // field 14
constexpr int kZone = 15;  // field 19

TEST_F(CharacteristicsCommand, DropDownsMarkSeveralChoicesAndComparisonsFindTheHardyOnes) {
    Command(session::cmSearchCharacteristics);
    for (int at = 1; at < kFlower; ++at) S().Press(kbTab);
    S().Press(kbDown);  // "No Choice", "White", "Off White", "Light Pink", "Dark Pink", "Red", ...
    for (int choice = 1; choice <= 5; ++choice) {
        S().Press(kbDown);
        S().Type(" ");
    }
    ASSERT_GT(S().FindRow("\xFB White"), 0) << "marked choices show a tick";
    S().Press(kbEnter);  // "White|Off White|Light Pink|Dark Pink|Red", longer than a choice
    for (int at = kFlower; at < kZone; ++at) S().Press(kbTab);
    S().Press(kbDown);
    for (int zone = 1; zone <= 5; ++zone) S().Press(kbDown);
    S().Press(kbEnter);  // "#5/-20 to -10 F", selected
    S().Press(kbHome);
    S().Type("<=");
    for (int at = kZone; at <= kCriterionCount; ++at) S().Press(kbTab);
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Cornus florida", "Viburnum"}));
    // The search's notation became no choice of either field; the form remembers it.
    EXPECT_EQ(HistoryBlock().Entries(114).size(), 16u);
    EXPECT_EQ(HistoryBlock().Entries(119).size(), 11u);
    Command(session::cmSearchCharacteristics);
    EXPECT_NE(S().Row(S().FindRow("Hardiness Zone:")).find("5/-20 to -10"), std::string::npos);
    // The drop-down opens with the line's choices marked, the last of them too.
    for (int at = 1; at < kFlower; ++at) S().Press(kbTab);
    S().Press(kbDown);
    EXPECT_GT(S().FindRow("\xFB Red"), 0);
    S().Press(kbEsc);
    S().Press(kbEsc);
}

TEST_F(CharacteristicsCommand, TheHintOfAnOrderedFieldTellsOfTheComparisons) {
    Command(session::cmSearchCharacteristics);
    for (int at = 1; at < kFlower; ++at) S().Press(kbTab);
    EXPECT_NE(StatusRow().find("Space marks several"), std::string::npos) << StatusRow();
    for (int at = kFlower; at < kZone; ++at) S().Press(kbTab);
    EXPECT_NE(StatusRow().find("<=, >=, <, > and #3..#6 compare"), std::string::npos) << StatusRow();
    S().Press(kbEsc);
}

TEST_F(CharacteristicsCommand, TheFormRemembersTheLastSearchsCriteriaAndClearEmptiesIt) {
    Search({{kFlower, "Red"}});
    Command(session::cmSearchCharacteristics);
    EXPECT_NE(S().Row(S().FindRow("Flower Color:")).find("Red"), std::string::npos);
    S().Press(kbAltL);
    EXPECT_EQ(S().Row(S().FindRow("Flower Color:")).find("Red"), std::string::npos);
    S().Press(kbEsc);
    Command(session::cmSearchCharacteristics);
    EXPECT_NE(S().Row(S().FindRow("Flower Color:")).find("Red"), std::string::npos)
        << "Cancel keeps the criteria of the last search";
    S().Press(kbEsc);
}

TEST_F(CharacteristicsCommand, TheResultSaysHowManyMatched) {
    Search({{kFlower, "White"}});
    EXPECT_TRUE(Has("Last search found: 3"));
    Search({{kZone, "#1"}});  // not "#10/30 to  40 F"
    EXPECT_TRUE(Has("No matching plants found."));
    S().Press(kbEnter);
    EXPECT_FALSE(Has("No matching plants found."));
    EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(CharacteristicsCommand, ACriterionThatCannotBeReadIsExplainedAndTheFormComesBack) {
    Search({{kFlower, "<=White"}});
    EXPECT_TRUE(Has("Flower Color has no order to"));
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Search By Characteristics"));
    EXPECT_NE(S().Row(S().FindRow("Flower Color:")).find("<=White"), std::string::npos);
    S().Press(kbEnd);  // the focus is on the refused criterion
    S().Type("x");
    EXPECT_NE(S().Row(S().FindRow("Flower Color:")).find("<=Whitex"), std::string::npos) << S().Text();
    S().Press(kbEsc);
    EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace search
