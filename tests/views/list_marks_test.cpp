// Marks in the Plant List, headless: Space, Ins and a click on the mark column mark and
// unmark, the pane counts them, Cut Name and Clear List drop them (an undo brings them
// back), and they stay with their names.
#include <gtest/gtest.h>

#include "framework/keys.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"
#include "views/window_messages.h"

namespace views {
namespace {

// The first name's row, the mark column and the pane's last row on the screen.
constexpr int kFirstNameRow = 3;
constexpr int kMarkColumn = 2;
constexpr int kPaneLastRow = 21;
constexpr std::uint8_t kCheckMark = 0xFB;

using Names = std::vector<std::string>;

class ListMarks : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF",
                                        {{"Acer rubrum"}, {"Bola tiru"}, {"Ilex opaca"}, {"Zelkova"}});
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmShowAllNames);
    }
    Names Marked() const { return MarkedPlantNames(State().dataFile); }
    bool MarkShownOn(int listRow) const { return S().CharAt(kMarkColumn, kFirstNameRow + listRow) == kCheckMark; }
    std::string PaneLastRow() const { return S().Row(kPaneLastRow); }
};

TEST_F(ListMarks, SpaceInsAndAClickOnTheMarkColumnMarkAndUnmark) {
    EXPECT_NE(PaneLastRow().find(" Path: "), std::string::npos);
    S().Type(" ");  // Acer rubrum
    S().Press(kbDown);
    S().Press(kbDown);
    S().Press(kbIns);  // Ilex opaca
    EXPECT_EQ(Marked(), (Names{"Acer rubrum", "Ilex opaca"}));
    EXPECT_TRUE(MarkShownOn(0));
    EXPECT_FALSE(MarkShownOn(1));
    EXPECT_TRUE(MarkShownOn(2));
    EXPECT_NE(PaneLastRow().find(" Marked: 2"), std::string::npos) << S().Text();

    S().Click(kMarkColumn, kFirstNameRow + 3);  // Zelkova
    S().Click(kMarkColumn, kFirstNameRow);  // Acer rubrum again: unmarked
    S().Click(kMarkColumn + 2, kFirstNameRow + 1);  // on the name: focus only
    EXPECT_EQ(Marked(), (Names{"Ilex opaca", "Zelkova"}));
    EXPECT_EQ(FocusedPlantName(State().dataFile), "Bola tiru");
    S().Type(" ");
    S().Type(" ");  // twice: unmarked again
    EXPECT_EQ(Marked(), (Names{"Ilex opaca", "Zelkova"}));
}

TEST_F(ListMarks, ASpaceInATypeAheadTextIsTypedNotAMark) {
    S().Type("bola t");
    EXPECT_EQ(FocusedPlantName(State().dataFile), "Bola tiru");
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ListMarks, CutNameAndClearListDropTheirMarksAndMarksStayWithTheirNames) {
    S().Press(kbIns);  // Acer rubrum
    S().Press(kbDown);
    S().Press(kbIns);  // Bola tiru
    S().Press(kbDown);
    S().Press(kbIns);  // Ilex opaca
    S().Press(kbUp);
    Command(session::cmCutName);  // Bola tiru goes, and its mark with it
    EXPECT_EQ(Marked(), (Names{"Acer rubrum", "Ilex opaca"}));
    EXPECT_TRUE(MarkShownOn(0));
    EXPECT_TRUE(MarkShownOn(1));  // Ilex moved up a row with its mark
    EXPECT_FALSE(MarkShownOn(2));

    Command(session::cmClearList);
    EXPECT_TRUE(Marked().empty());
    EXPECT_NE(PaneLastRow().find(" Path: "), std::string::npos);
    S().Press(kbAltBack);  // Undo list change: the names come back with their marks
    EXPECT_EQ(Listed().size(), 3U);
    EXPECT_EQ(Marked(), (Names{"Acer rubrum", "Ilex opaca"}));
    EXPECT_TRUE(MarkShownOn(0));
    S().Press(kbAltBack);  // and the clear again
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ListMarks, MarksGoWithTheList) {
    S().Press(kbIns);
    Command(session::cmCloseFile);
    EXPECT_TRUE(Marked().empty());
    Open(dir_ / "PLANTS.DBF");
    Command(session::cmShowAllNames);
    EXPECT_TRUE(Marked().empty());
}

}  // namespace
}  // namespace views
