// Undo list change: the names and the focused name as they were before the last command
// that changed the list; a second Undo redoes. And where the focus is after a command
// fills an empty list.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "framework/keys.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"
#include "views/plant_list_window.h"

namespace views {
namespace {

using Names = std::vector<std::string>;

class PlantListUndo : public AppFixture {
protected:
    void OpenPlants(const std::vector<store::testing::PlantRow>& rows, const std::string& name = "PLANTS.DBF") {
        store::testing::WritePlantTable(dir_ / name, rows);
        StartWithoutFile();
        Open(dir_ / name);
        ASSERT_TRUE(State().dataFile.IsOpen());
    }
    // Five maples and a holly; the plant-name search for "acer" lists the maples.
    void ListTheMaples() {
        OpenPlants({{"Acer campestre"},
                    {"Acer ginnala"},
                    {"Acer palmatum"},
                    {"Acer rubrum"},
                    {"Acer saccharum"},
                    {"Ilex opaca"}});
        Search(session::cmSearchPlantName, "acer");
        ASSERT_EQ(Listed().size(), 5u);
    }
    void Search(std::uint16_t command, const std::string& key) {
        Command(command);
        S().Type(key);
        S().Press(kbEnter);
    }
    void Undo() { S().Press(kbAltBack); }
    Names Listed() const {
        Names names;
        for (std::size_t i = 0; i < File().names.Count(); ++i) names.push_back(File().names.At(i));
        return names;
    }
    const session::OpenDataFile& File() const { return *State().dataFile.open; }
    const TPlantListBox& List() const { return *dynamic_cast<TPlantListWindow&>(*File().plantListWindow).ListBox; }
};

const Names kMaples = {"Acer campestre", "Acer ginnala", "Acer palmatum", "Acer rubrum", "Acer saccharum"};

TEST_F(PlantListUndo, EachListCommandIsUndoneWithItsFocusedNameAndASecondUndoRedoesIt) {
    ListTheMaples();
    S().Press(kbDown);
    S().Press(kbDown);
    ASSERT_EQ(List().FocusedName(), "Acer palmatum");

    Command(session::cmShowAllNames);
    ASSERT_EQ(Listed().size(), 6u);
    Undo();
    EXPECT_EQ(Listed(), kMaples) << "Show All Names undone";
    EXPECT_EQ(List().FocusedName(), "Acer palmatum");

    Command(session::cmClearList);
    ASSERT_TRUE(Listed().empty());
    Command(session::cmClearList);  // changes nothing: the Clear before it stays the one to undo
    S().Press(kbEnter);  // nor does showing a record
    Undo();
    EXPECT_EQ(Listed(), kMaples) << "Clear List undone";
    EXPECT_EQ(List().FocusedName(), "Acer palmatum");
    Undo();
    EXPECT_TRUE(Listed().empty()) << "a second Undo redoes the Clear";
    Undo();
    EXPECT_EQ(Listed(), kMaples);

    S().Press(kbShiftDel);
    ASSERT_EQ(Listed().size(), 4u);
    Undo();
    EXPECT_EQ(Listed(), kMaples) << "Cut Name undone";
    EXPECT_EQ(List().FocusedName(), "Acer palmatum");

    Search(session::cmSearchPlantName, "ilex");
    ASSERT_EQ(Listed().size(), 6u);
    Search(session::cmSearchPlantName, "quercus");  // finds nothing, changes nothing
    S().Press(kbEnter);  // whatever box a search that finds nothing shows
    Command(session::cmUndoListChange);  // the menu's command does what the key does
    EXPECT_EQ(Listed(), kMaples) << "the search for ilex undone";
}

TEST_F(PlantListUndo, ALoadedListIsUndoneAndNothingHappensBeforeAnyChange) {
    ListTheMaples();
    Command(session::cmUndoListChange);
    Undo();  // the search's change undone, then redone
    ASSERT_EQ(Listed(), kMaples);
    Command(session::cmClearList);
    {
        std::ofstream list(dir_ / "HOLLY.LST", std::ios::binary);
        list << "Ilex opaca\r\n";
    }
    Command(session::cmLoadList);
    S().Type("HOLLY");
    S().Press(kbEnter);
    ASSERT_EQ(Listed(), Names{"Ilex opaca"});
    Undo();
    EXPECT_TRUE(Listed().empty()) << "Load list undone: the list was empty before it";
}

TEST_F(PlantListUndo, UndoBeforeAnyChangeDoesNothing) {
    OpenPlants({{"Acer rubrum"}});
    Undo();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(State().dataFile.IsOpen());
}

// Records in reverse name order in the file: a search that finds them in file order into an
// empty list leaves the focus on the first name, the list shown from its top, also when the
// names come in more than one batch.
TEST_F(PlantListUndo, ASearchIntoAnEmptyListFocusesTheFirstNameAtTheTop) {
    for (const int count : {20, 4500}) {
        std::vector<store::testing::PlantRow> rows;
        for (int i = count; i >= 1; --i) rows.push_back({"Plant " + std::to_string(10000 + i), "Red bush"});
        OpenPlants(rows, "P" + std::to_string(count) + ".DBF");
        Search(session::cmSearchCommonName, "red");
        ASSERT_EQ(Listed().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(List().focused, 0) << count;
        EXPECT_EQ(List().topItem, 0) << count;
        EXPECT_EQ(List().FocusedName(), "Plant 10001") << count;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace views
