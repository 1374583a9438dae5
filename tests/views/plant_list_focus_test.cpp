// Where the Plant List's highlight goes when the list changes: a cut keeps the row (the
// next name moves up into it), an added name leaves the focus on the name it was on,
// Clear starts again at the top.
#include <gtest/gtest.h>

#include "framework/keys.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"
#include "views/plant_list_window.h"

namespace views {
namespace {

class PlantListFocus : public AppFixture {
protected:
    // A file of five maples and a holly; the plant-name search for "acer" lists the maples.
    void ListTheMaples() {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer campestre"}, {"Acer ginnala"}, {"Acer palmatum"},
                                                              {"Acer rubrum"}, {"Acer saccharum"}, {"Ilex opaca"}});
        StartWithoutFile();
        Open(dir_ / "PLANTS.DBF");
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmSearchPlantName);
        S().Type("acer");
        S().Press(kbEnter);
        ASSERT_EQ(File().names.Count(), 5u);
    }
    void Add(const std::string& name) {
        held_.push_back(std::make_unique<std::string>(name));
        Send(&session::OpenDataFile::plantListWindow, session::cmListAddName, held_.back().get());
    }
    const session::OpenDataFile& File() const { return *State().dataFile.open; }
    const TPlantListBox& List() const {
        return *dynamic_cast<TPlantListWindow&>(*File().plantListWindow).ListBox;
    }

private:
    std::vector<std::unique_ptr<std::string>> held_;
};

TEST_F(PlantListFocus, ACutKeepsTheRowAndTheLastCutFallsBackToTheNewLast) {
    ListTheMaples();
    for (int i = 0; i < 3; ++i) S().Press(kbDown);
    ASSERT_EQ(List().FocusedName(), "Acer rubrum");
    S().Press(kbShiftDel);
    EXPECT_EQ(List().focused, 3);
    EXPECT_EQ(List().FocusedName(), "Acer saccharum");
    S().Press(kbShiftDel);  // the last name goes: the one before it is the new last
    EXPECT_EQ(List().focused, 2);
    EXPECT_EQ(List().FocusedName(), "Acer palmatum");
    EXPECT_EQ(File().names.Count(), 3u);
    EXPECT_TRUE(File().names.Search("Acer campestre", nullptr)) << "the top name stays";
}

TEST_F(PlantListFocus, AnAddedNameLeavesTheFocusOnItsNameAndClearGoesToTheTop) {
    ListTheMaples();
    S().Press(kbDown);
    ASSERT_EQ(List().FocusedName(), "Acer ginnala");
    Add("Abies alba");  // before it: the focused name moves down one row
    EXPECT_EQ(List().focused, 2);
    EXPECT_EQ(List().FocusedName(), "Acer ginnala");
    Add("Zelkova serrata");  // after it
    Add("Acer ginnala");     // already listed
    EXPECT_EQ(List().FocusedName(), "Acer ginnala");
    Command(session::cmClearList);
    EXPECT_EQ(File().names.Count(), 0u);
    EXPECT_EQ(List().focused, 0);
    Add("Ilex opaca");
    EXPECT_EQ(List().focused, 0);
    EXPECT_EQ(List().FocusedName(), "Ilex opaca");
}

}  // namespace
}  // namespace views
