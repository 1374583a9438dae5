// Compare marked in the program, headless: what it says with too few or too many marks, the
// dialog's columns at 80 and at 160 columns with the differing rows highlighted, scrolling
// sideways, and its printout and CSV.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/keys.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"

namespace compare {
namespace {

// Drives the program as a user would: a plant table is written to the test's folder, the program
// starts on it, and keys and commands lead to the comparison. Results are read back from the
// screen's text and attributes or from the files the program writes. The order matters: the list
// of all names must be open before Mark presses its keys, and the marks must be set before
// cmCompareMarked.
class CompareCommand : public AppFixture {
protected:
    void OpenPlants(int width = 80, int height = 25) {
        store::testing::WritePlantTable(
            dir_ / "PLANTS.DBF",
            {{"Acer griseum", "Paperbark maple", "Aceraceae", "Peeling bark."},
             {"Acer rubrum", "Red maple", "Aceraceae", "Bright red leaves in autumn, a fine street tree."},
             {"Acer saccharum", "Sugar maple", "Aceraceae"},
             {"Ilex opaca", "American holly", "Aquifoliaceae"},
             {"Zelkova serrata", "Japanese zelkova", "Ulmaceae"}});
        Start({"plants"}, width, height);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmShowAllNames);
    }
    // Marks the first `count` names of the list.
    void Mark(int count) {
        for (int i = 0; i < count; ++i) {
            S().Press(kbIns);
            S().Press(kbDown);
        }
    }
    int RowOf(const std::string& text) const { return S().FindRow(text); }
};

TEST_F(CompareCommand, FewerThanTwoOrMoreThanEightMarkedSayWhatToDo) {
    OpenPlants();
    Command(session::cmCompareMarked);
    EXPECT_TRUE(Has("Mark two to eight plants")) << S().Text();
    // Closes the message, so that the keys that follow reach the list again.
    S().Press(kbEnter);
    Mark(1);
    Command(session::cmCompareMarked);
    EXPECT_TRUE(Has("Mark two to eight plants")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Compare Plants"));
}

TEST_F(CompareCommand, NineMarkedAreTooMany) {
    std::vector<store::testing::PlantRow> rows;
    // Nine rows, "Acer" to "Icer", one more than the dialog takes.
    for (char c = 'A'; c <= 'I'; ++c) rows.push_back({std::string(1, c) + "cer"});
    store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows);
    Start({"plants"});
    Command(session::cmShowAllNames);
    Mark(9);
    Command(session::cmCompareMarked);
    EXPECT_TRUE(Has("Compare shows at most 8 plants, and")) << S().Text();  // wrapped
    EXPECT_TRUE(Has("9 are marked.")) << S().Text();
    S().Press(kbEnter);
    S().Press(kbUp);
    // Every row is marked by now, so Ins on the row that Up reaches takes a mark away and leaves
    // eight, the largest number accepted.
    S().Press(kbIns);  // eight
    Command(session::cmCompareMarked);
    EXPECT_TRUE(Has("Compare Plants")) << S().Text();
}

TEST_F(CompareCommand, ThreePlantsShowSideBySideWithTheDifferencesHighlighted) {
    OpenPlants();
    Mark(3);
    Command(session::cmCompareMarked);
    ASSERT_TRUE(Has("Compare Plants")) << S().Text();
    const int names = RowOf("*PLANT NAME:");
    ASSERT_GT(names, 0) << S().Text();
    const std::string row = S().Row(names);
    EXPECT_LT(row.find("Acer griseum"), row.find("Acer rubrum"));
    EXPECT_LT(row.find("Acer rubrum"), row.find("Acer saccharum"));
    // A star before the label tells that the plants differ in that row. All three are Aceraceae,
    // so FAMILY has a blank there.
    const int family = RowOf(" FAMILY:");
    ASSERT_GT(family, 0) << S().Text();  // the same family: no star
    const int label = static_cast<int>(row.find("*PLANT NAME:"));
    // label + 1 steps over the star or blank, so the attributes compared are those of the labels'
    // first letters.
    EXPECT_NE(S().AttrAt(label + 1, names), S().AttrAt(label + 1, family));
    // The notes, at the bottom, wrap inside their column.
    S().Press(kbCtrlPgDn);
    // Each search has to succeed within one screen row, so finding the two pieces separately shows
    // where the note was broken.
    EXPECT_GT(RowOf("Bright red leaves"), 0) << S().Text();
    EXPECT_GT(RowOf("in autumn, a fine"), 0) << S().Text();
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Compare Plants"));
}

TEST_F(CompareCommand, AtEightyColumnsTheColumnsScrollSidewaysAndAWideScreenShowsThemAll) {
    OpenPlants();
    Mark(5);
    Command(session::cmCompareMarked);
    ASSERT_TRUE(Has("Compare Plants")) << S().Text();
    EXPECT_FALSE(Has("Zelkova serrata"));
    // The plant columns are 19 wide in the printout too; 2 * 19 presses bring the fifth plant into
    // view and push the first one out.
    for (int i = 0; i < 2 * 19; ++i) S().Press(kbRight);
    EXPECT_TRUE(Has("Zelkova serrata")) << S().Text();
    EXPECT_TRUE(Has("*PLANT NAME:"));  // the labels stay
    EXPECT_FALSE(Has("Acer griseum"));
    S().Press(kbEsc);
    // The first run has to end before OpenPlants writes the table again and starts the program on
    // a larger screen.
    S().Stop();

    OpenPlants(160, 50);
    Mark(5);
    Command(session::cmCompareMarked);
    for (const char* name : {"Acer griseum", "Acer rubrum", "Acer saccharum", "Ilex opaca", "Zelkova serrata"}) {
        EXPECT_TRUE(Has(name)) << name << "\n" << S().Text();
    }
}

TEST_F(CompareCommand, PrintsThroughPrinterSetupAndSavesCsvForSpreadsheets) {
    OpenPlants();
    Mark(2);
    Command(session::cmCompareMarked);
    S().Press(kbAltP);
    ASSERT_TRUE(Has("Printer Setup")) << S().Text();
    S().Press(kbAltF);
    S().Press(kbEnter);
    const std::string printed = dir_.ReadFile("PLANTS.PRN");
    // rfind with position 0 can match only at the very start, so this tests a prefix: a frame line
    // of 76 signs between two corners, 78 characters in all.
    EXPECT_EQ(printed.rfind("+" + std::string(76, '=') + "+\r\n", 0), 0U) << printed;
    // The label takes 20 characters and the first plant 19: "Acer griseum" is 12 long and 7 blanks
    // follow.
    EXPECT_NE(printed.find("|*PLANT NAME:        Acer griseum       Acer rubrum"), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\f');

    S().Press(kbAltS);
    ASSERT_TRUE(Has("Save comparison as ...")) << S().Text();
    S().Type("maples");
    S().Press(kbEnter);
    // The name was typed without an extension; the program adds .CSV.
    const std::string csv = dir_.ReadFile("maples.CSV");
    // The plant names form the heading row, so the first field below it is COMMON NAME, and the
    // labels carry no star.
    EXPECT_EQ(csv.rfind("Field,Acer griseum,Acer rubrum\r\nCOMMON NAME,Paperbark maple,Red maple\r\n", 0), 0U) << csv;
    // Saving under the same name again must bring up the message about the existing file.
    S().Press(kbAltS);
    S().Type("maples");
    S().Press(kbEnter);
    EXPECT_TRUE(Has("already exists.")) << S().Text();
}

}  // namespace
}  // namespace compare
