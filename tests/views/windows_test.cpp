// The Plant List and Record Display windows and the list commands, headless, on a small
// data file opened as the program opens it.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/keys.h"
#include "framework/memory.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"
#include "views/plant_list_window.h"
#include "views/record_display_window.h"
#include "views/window_messages.h"

namespace views {
namespace {

using store::testing::PlantRow;

// Screen rows: the desktop starts on row 1; the Plant List window at (1,1) puts its first
// name on row 3 and its information pane on rows 18 to 21.
constexpr int kFirstNameRow = 3;
constexpr int kPaneRow = 18;

// Drives both windows through the running application. The accessors go through File(), which
// dereferences the open data file, so a test must call OpenPlants before it uses them.
class Windows : public AppFixture {
protected:
    // The table has to be on disk before Open reads it. The list starts empty; names come from
    // Add, a message or a command.
    void OpenPlants(const std::vector<PlantRow>& rows) {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows);
        StartWithoutFile();
        Open(dir_ / "PLANTS.DBF");
        ASSERT_TRUE(State().dataFile.IsOpen());
    }
    void Add(const std::string& name) {
        // The message carries a bare pointer to the name. Holding each string by unique_ptr keeps
        // its address the same when the vector grows, and the string lives as long as the fixture.
        held_.push_back(std::make_unique<std::string>(name));
        Send(&session::OpenDataFile::plantListWindow, session::cmListAddName, held_.back().get());
    }
    TPlantListWindow& List() const { return *dynamic_cast<TPlantListWindow*>(File().plantListWindow); }
    TRecordDisplayWindow& Display() const { return *dynamic_cast<TRecordDisplayWindow*>(File().recordDisplayWindow); }
    const session::OpenDataFile& File() const { return *State().dataFile.open; }
    // The text the Record Display holds now, which is not the full history: old lines are dropped
    // once the log is full.
    std::string Log() const { return Display().Terminal->Buffer(); }
    std::string Row(int y) const { return S().Row(y); }

private:
    std::vector<std::unique_ptr<std::string>> held_;
};

using Names = std::vector<std::string>;

TEST_F(Windows, TheListKeepsNamesSortedOnceAndTrimmedAndShowsItsCounts) {
    OpenPlants({{"Acer rubrum"}, {"Ilex opaca"}});
    EXPECT_NE(Row(kFirstNameRow - 1).find("Landscape Plant List"), std::string::npos);
    // Five adds leave three names. The exact repeat is refused, the capitals count as another name
    // and sort first because "C" comes before "c" in byte order, the holly is trimmed, and the
    // blank name is not listed.
    for (const char* name : {"Acer rubrum", "Acer rubrum", "ACER RUBRUM", "  Ilex opaca \t", "   "}) Add(name);
    EXPECT_EQ(Listed(), (Names{"ACER RUBRUM", "Acer rubrum", "Ilex opaca"}));
    EXPECT_NE(Row(kFirstNameRow).find("ACER RUBRUM"), std::string::npos);
    EXPECT_NE(Row(kFirstNameRow + 1).find("Acer rubrum"), std::string::npos);
    // The text is 25 characters, and 13 blanks fill the 38 columns inside the window's frame.
    // Comparing the whole width also shows that nothing older is left behind the number.
    EXPECT_EQ(Row(kPaneRow).substr(2, 38), std::string(" Plant Name List Count: 3").append(13, ' '));
    EXPECT_NE(Row(kPaneRow + 1).find(" Plant Record File Count: 2"), std::string::npos);
    EXPECT_NE(Row(kPaneRow + 2).find(" File: PLANTS.DBF"), std::string::npos);
    EXPECT_NE(Row(kPaneRow + 3).find(" Path: /"), std::string::npos);

    Command(session::cmClearList);
    EXPECT_TRUE(Listed().empty());
    EXPECT_NE(Row(kPaneRow).find(" Plant Name List Count: 0"), std::string::npos);
    // Clearing the list does not touch the table, so the record count stays at 2.
    EXPECT_NE(Row(kPaneRow + 1).find(" Plant Record File Count: 2"), std::string::npos);
    Command(session::cmClearList);  // on an empty list: nothing happens
    Command(session::cmCutName);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(Windows, TheTypedMessagesReachBothWindowsAndGoNowhereWithoutAFile) {
    // A default state has no open file. The calls on it must return quietly, and the list counts
    // as empty.
    const session::DataFileState closed;
    ListName(closed, "Acer");
    CutFocusedName(closed);
    ShowRecordOf(closed, "Acer");
    EXPECT_TRUE(ListIsEmpty(closed));
    OpenPlants({{"Acer rubrum"}, {"Betula nigra"}});
    const session::DataFileState& file = State().dataFile;
    ListName(file, " Betula nigra ");
    const std::vector<std::string_view> names{"Acer rubrum", "Cornus"};
    ListNames(file, names);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Betula nigra", "Cornus"}));
    // The focused name is read before the cut, so the checks after it hold whichever name has the
    // focus.
    const std::string focused = FocusedPlantName(file);
    ASSERT_FALSE(focused.empty());
    CutFocusedName(file);
    const Names left = Listed();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(std::find(left.begin(), left.end(), focused), left.end());
    // The display looks in the table, not in the list, so a record can be shown whether or not its
    // name is listed. The small letters find the capitalised name.
    ShowRecordOf(file, "betula");
    EXPECT_NE(Log().find("Betula nigra"), std::string::npos);
    ClearPlantList(file);
    EXPECT_TRUE(ListIsEmpty(file));
}

TEST_F(Windows, ABatchOfNamesIsListedAsSingleAddsWouldListIt) {
    // Uses the same five names as the single adds in the first test, so the two results can be
    // compared; Zelkova is the one extra name.
    OpenPlants({{"Acer rubrum"}, {"Ilex opaca"}});
    Add("Zelkova");
    const std::vector<std::string_view> names{"Acer rubrum", "Acer rubrum", "ACER RUBRUM", "  Ilex opaca \t", "   "};
    // The message takes a pointer to a span, so the span needs a variable of its own that lives
    // through the call.
    std::span<const std::string_view> batch = names;
    Send(&session::OpenDataFile::plantListWindow, session::cmListAddNames, &batch);
    EXPECT_EQ(Listed(), (Names{"ACER RUBRUM", "Acer rubrum", "Ilex opaca", "Zelkova"}));
    // Zelkova was alone on row 0 and three names go in before it, so the focus has to move to row
    // 3.
    EXPECT_EQ(List().ListBox->FocusedName(), "Zelkova") << "the focus follows its name";
    EXPECT_NE(Row(kFirstNameRow).find("ACER RUBRUM"), std::string::npos);
    EXPECT_NE(Row(kPaneRow).find(" Plant Name List Count: 4 "), std::string::npos);
}

// Covers a batch that can go on the end and one that cannot. Order is judged on the trimmed names:
// "  Zz" sorts before "Abies" because of its blanks, but after it once they are gone.
TEST_F(Windows, ABatchInOrderAfterTheListedNamesIsListedTheSame) {
    OpenPlants({{"Acer rubrum"}});
    Add("Acer");
    for (const std::vector<std::string_view>& names : {
             std::vector<std::string_view>{"Betula", "Carya", "Carya", " Ilex \t", "Zelkova"},  // appended
             std::vector<std::string_view>{"  Zz", "Abies"},  // in order until trimmed: one by one
         }) {
        std::span<const std::string_view> batch = names;
        Send(&session::OpenDataFile::plantListWindow, session::cmListAddNames, &batch);
    }
    EXPECT_EQ(Listed(), (Names{"Abies", "Acer", "Betula", "Carya", "Ilex", "Zelkova", "Zz"}));
    // Abies went in above Acer, so the focused row changed while the focused name did not.
    EXPECT_EQ(List().ListBox->FocusedName(), "Acer");
    EXPECT_NE(Row(kPaneRow).find(" Plant Name List Count: 7 "), std::string::npos);
}

TEST_F(Windows, ShowAllNamesListsMoreNamesThanOneBatch) {
    std::vector<PlantRow> rows;
    // Numbers of equal length make byte order the same as number order, so the first and last
    // names can be foretold: 100000 and 100000 + 8999 = 108999.
    for (int i = 0; i < 9000; ++i) rows.push_back({"Plant " + std::to_string(100000 + i)});
    OpenPlants(rows);
    Command(session::cmShowAllNames);
    ASSERT_EQ(File().names.Count(), rows.size());
    EXPECT_EQ(File().names.At(0), "Plant 100000");
    EXPECT_EQ(File().names.At(rows.size() - 1), "Plant 108999");
    EXPECT_NE(Row(kPaneRow).find(" Plant Name List Count: 9000 "), std::string::npos);
}

TEST_F(Windows, SixteenNamesMakeTheListScroll) {
    OpenPlants({{"Acer"}});
    // Adds "Name 10" to "Name 24", fifteen names. The file's own record, Acer, is not in the list.
    for (int i = 10; i < 25; ++i) Add("Name " + std::to_string(i));
    S().Press(kbCtrlPgDn);
    EXPECT_EQ(List().ListBox->topItem, 0) << "fifteen names fit";
    Add("Name 25");
    S().Press(kbCtrlPgDn);
    // The sixteenth name has index 15. With fifteen rows to show it on, the top item must be 15 -
    // 14 = 1.
    EXPECT_EQ(List().ListBox->focused, 15);
    EXPECT_EQ(List().ListBox->topItem, 1);
    EXPECT_EQ(List().ListBox->FocusedName(), "Name 25");

    // Moves the focus from "Name 25" to "Name 24", the name that the cut then takes.
    S().Press(kbUp);
    Command(session::cmCutName);  // the focused name goes, the record stays
    EXPECT_EQ(File().names.Count(), 15u);
    EXPECT_FALSE(File().names.Search("Name 24", nullptr));
    EXPECT_EQ(store::table::RecCount(), 1);
}

TEST_F(Windows, EnterAndDoubleClickShowTheFocusedRecord) {
    OpenPlants({{"Acer rubrum", "Red maple", "Aceraceae", "Bright red in fall."}, {"Ilex opaca", "Holly"}});
    S().Press(kbEnter);  // empty list: nothing
    EXPECT_EQ(Log(), "");
    Add("Acer rubrum");
    Add("Ilex opaca");
    S().Press(kbDown);  // moving shows nothing
    EXPECT_EQ(Log(), "");
    S().Press(kbEnter);
    EXPECT_NE(Log().find("Ilex opaca"), std::string::npos);
    EXPECT_NE(Log().find("Holly"), std::string::npos);
    // The last argument makes this a double click. It falls on the first row, Acer rubrum, while
    // the focus is still on Ilex opaca.
    S().Click(3, kFirstNameRow, mbLeftButton, true);
    EXPECT_NE(Log().find("Bright red in fall."), std::string::npos);
    EXPECT_LT(Log().find("Ilex opaca"), Log().find("Acer rubrum")) << "each block goes below the last";
}

TEST_F(Windows, TheDisplayFindsByPrefixWritesRepeatsAndDropsTheOldestLines) {
    OpenPlants({{"Acer rubrum", "Red maple"}, {"Betula nigra", "River birch"}, {"Cornus florida", "Dogwood"}});
    std::string acer = "acer", none = "Zelkova";
    // No record begins with this name, so nothing is written to the log.
    Send(&session::OpenDataFile::recordDisplayWindow, session::cmShowRecord, &none);
    EXPECT_EQ(Log(), "");
    Send(&session::OpenDataFile::recordDisplayWindow, session::cmShowRecord, &acer);  // a prefix shows the longer name
    const std::vector<std::string> one = Display().Terminal->Lines();
    // At least 22 lines: the empty one before the block's opening CR LF and the 21 of the block.
    // The plant name is therefore at index 2, under the top border.
    ASSERT_GE(one.size(), 22u);
    EXPECT_NE(one[2].find("Acer rubrum"), std::string::npos);
    Send(&session::OpenDataFile::recordDisplayWindow, session::cmShowRecord, &acer);
    // A block begins with a CR LF and ends without one, so the second block's empty first line
    // joins the last line of the first. Two blocks of 22 lines make 43.
    EXPECT_EQ(Display().Terminal->Lines().size(), 2 * one.size() - 1) << "the same block again";

    std::string betula = "Betula nigra", cornus = "Cornus florida";
    Send(&session::OpenDataFile::recordDisplayWindow, session::cmShowRecord, &betula);
    Send(&session::OpenDataFile::recordDisplayWindow, session::cmShowRecord, &cornus);
    EXPECT_LE(Log().size(), kRecordLogSize);
    const std::string log = Log();
    // The name was written twice. find and rfind agree when no more than one of the two is left.
    EXPECT_EQ(log.find("Acer rubrum"), log.rfind("Acer rubrum")) << "the first block has gone";
    EXPECT_NE(log.substr(0, 2), "\r\n") << "the oldest lines go first";
    EXPECT_NE(Log().find("Cornus florida"), std::string::npos);
    EXPECT_NE(Row(0).size(), 0u);
    EXPECT_NE(S().Text().find("Record Display:PLANTS"), std::string::npos);
}

TEST_F(Windows, SearchesAddToTheListAndShowAllRefillsIt) {
    OpenPlants({{"Acer rubrum", "Red maple", "Aceraceae"}, {"Acer saccharum", "Sugar maple", "Aceraceae"},
                {"Ilex opaca", "American holly", "Aquifoliaceae"}, {"Abies alba", "", "Pinaceae", "", true}});
    Command(session::cmSearchPlantName);
    ASSERT_TRUE(Has("Search By Plant Name"));
    S().Type("acer");
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Acer saccharum"}));
    EXPECT_FALSE(Has("Scanning")) << "the progress window is gone";

    Command(session::cmSearchCommonName);
    ASSERT_TRUE(Has("Search Common Name"));
    // The key matches inside "American holly" and in any case. The two maples stay because a
    // search adds to the list.
    S().Type("HOLLY");
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Acer saccharum", "Ilex opaca"})) << "a union";

    // Each command is ended in two ways, with Enter on an empty key and with Esc after a letter.
    // The letter "a" would find names if the search ran, so an unchanged list shows that it did
    // not.
    for (std::uint16_t command : {session::cmSearchFamily, session::cmSearchNotes, session::cmSearchPlantName}) {
        Command(command);
        S().Press(kbEnter);  // an empty key ends the command
        Command(command);
        S().Type("a");
        S().Press(kbEsc);  // so does Cancel
    }
    EXPECT_EQ(Listed().size(), 3u);

    // The cut leaves two names, so the three that follow show that Show All Names puts the missing
    // one back from the table.
    Command(session::cmCutName);
    Command(session::cmShowAllNames);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Acer saccharum", "Ilex opaca"})) << "deleted records stay out";
    EXPECT_FALSE(Has("Loading complete list"));
}

TEST_F(Windows, LowMemoryRefusesNamesWithAWarning) {
    OpenPlants({{"Acer rubrum"}, {"Ilex opaca"}});
    ForceLowMemory(true);
    Add("Acer rubrum");
    EXPECT_TRUE(Has("Name not added to list due")) << S().Text();
    // Closes the warning box, which would otherwise take the keys meant for the next step.
    S().Press(kbEnter);
    Command(session::cmShowAllNames);
    EXPECT_TRUE(Has("Search operation stopped due")) << S().Text();
    S().Press(kbEnter);
    // The switch is a free function and not part of the fixture, so the test turns it off itself
    // before it ends.
    ForceLowMemory(false);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(Windows, TypingMovesToTheFirstNameThatBeginsWithTheTypedText) {
    OpenPlants({{"Acer rubrum"}, {"Bola"}, {"Bola tiru"}, {"Ilex opaca"}, {"Zelkova"}});
    Command(session::cmShowAllNames);
    // Turns the highlighted row into its name. at() throws on a row outside the list, so a bad
    // focus fails the test.
    const auto focused = [this] { return Listed().at(static_cast<std::size_t>(List().ListBox->focused)); };
    S().Type("bola");
    EXPECT_EQ(focused(), "Bola");
    EXPECT_NE(Row(kPaneRow + 3).find(" Find: bola"), std::string::npos) << S().RowUtf8(kPaneRow + 3);
    S().Type(" t");  // a blank once a text has begun
    EXPECT_EQ(focused(), "Bola tiru");
    // The two keys remove the "t" and then the blank, which brings the text back to "bola".
    S().Press(kbBack);
    S().Press(kbBack);
    EXPECT_EQ(focused(), "Bola") << "the shorter text finds again";
    // Down goes from Bola to Bola tiru. If the old text were still there, the next letter would
    // make "bolax" and not "x".
    S().Press(kbDown);  // a movement key ends the text
    S().Type("x");
    EXPECT_EQ(focused(), "Bola tiru") << "no name begins with x: the highlight stays";

    // Without the lapse the next letter would make "xi", which finds nothing, and the highlight
    // would not move.
    clock_ += 1001;  // the text lapses a second after the last key
    S().Type("i");
    EXPECT_EQ(focused(), "Ilex opaca");
    S().Press(kbEsc);
    EXPECT_NE(Row(kPaneRow + 3).find(" Path: /"), std::string::npos) << "Esc clears the text";
    // The blank must not start a new text, or the key after it would not act on the list as usual.
    // Up then goes from Ilex opaca to Bola tiru.
    S().Type(" ");  // without a text a blank is the list's own key
    S().Press(kbUp);
    EXPECT_EQ(focused(), "Bola tiru");
    S().Type("z");
    S().Press(kbEnter);
    EXPECT_NE(Log().find("Zelkova"), std::string::npos) << "Enter still shows the record";
    S().Press(kbAltE);
    EXPECT_TRUE(Has("Show All Names")) << "Alt-letters still open the menus";
    S().Press(kbEsc);
}

// The lapse must be noticed while the program is idle, since no key arrives to trigger a redraw.
// The clock is moved by hand in two steps, 500 and 501, to look at the pane on both sides of the
// one-second limit.
TEST_F(Windows, TheTypedTextLeavesThePaneWhenItLapsesWithoutAKey) {
    OpenPlants({{"Acer rubrum"}, {"Bola"}});
    Command(session::cmShowAllNames);
    S().Type("bo");
    ASSERT_NE(Row(kPaneRow + 3).find(" Find: bo"), std::string::npos) << S().RowUtf8(kPaneRow + 3);
    clock_ += 500;
    S().RunUntilIdle();
    EXPECT_NE(Row(kPaneRow + 3).find(" Find: bo"), std::string::npos) << "still within the second";
    clock_ += 501;
    S().RunUntilIdle();
    EXPECT_NE(Row(kPaneRow + 3).find(" Path: /"), std::string::npos) << S().RowUtf8(kPaneRow + 3);
}

}  // namespace
}  // namespace views
