// The two windows on a wide desktop and under Tile, headless: where they stand, the common
// names beside the names in a wide Plant List (read without moving the table), and the
// whole record block in a wide Record Display. At 80 columns a file opens as before.
#include <gtest/gtest.h>

#include "framework/keys.h"
#include "framework/window.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/app_fixture.h"

namespace views {
namespace {

class WindowLayout : public AppFixture {
protected:
    void OpenAt(int width, int height) {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF",
                                        {{"Acer rubrum", "Red maple"}, {"Ilex opaca", "American holly"}});
        Start({"plants"}, width, height);
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmShowAllNames);
    }
    TRect List() const { return State().dataFile.open->plantListWindow->GetBounds(); }
    TRect Display() const { return State().dataFile.open->recordDisplayWindow->GetBounds(); }
};

TEST_F(WindowLayout, AtEightyColumnsTheWindowsOpenWhereTheyAlwaysDidAndTileSetsThemSideBySide) {
    OpenAt(80, 25);
    EXPECT_EQ(List(), TRect(1, 1, 41, 22));
    EXPECT_EQ(Display(), TRect(42, 0, 77, 23));
    EXPECT_EQ(S().FindRow("Red maple"), -1);  // no common names at this width
    Command(session::cmTile);
    EXPECT_EQ(List(), TRect(0, 0, 40, 21));
    EXPECT_EQ(Display(), TRect(40, 0, 80, 23));
}

TEST_F(WindowLayout, AWideDesktopOpensTiledWithCommonNamesAndTheWholeRecordBlock) {
    OpenAt(160, 50);
    EXPECT_EQ(List(), TRect(0, 0, 80, 21));
    EXPECT_EQ(Display(), TRect(80, 0, 160, 48));
    const int acer = S().FindRow("Acer rubrum");
    ASSERT_GT(acer, 0) << S().Text();
    const std::string row = S().Row(acer);
    EXPECT_GT(row.find("Red maple"), row.find("Acer rubrum") + 20) << S().RowUtf8(acer);
    EXPECT_NE(S().Row(acer + 1).find("American holly"), std::string::npos) << S().Text();
    // The pane is as wide as the window.
    EXPECT_NE(S().Row(acer + 15).find(" Plant Name List Count: 2"), std::string::npos) << S().Text();

    // Drawing the common names leaves the table where a command put it.
    const store::table::RecordNumber before = store::table::RecNo();
    S().Press(kbDown);
    EXPECT_EQ(store::table::RecNo(), before);

    S().Press(kbEnter);  // Ilex opaca's record: its whole first line shows
    const int top = S().FindRow("\xD5\xCD\xCD");
    ASSERT_GT(top, 0) << S().Text();
    EXPECT_NE(S().Row(top).find(std::string("\xD5") + std::string(76, '\xCD') + "\xB8"), std::string::npos)
        << S().RowUtf8(top);
}

TEST_F(WindowLayout, BetweenTheTwoTheRecordDisplayTakesWhatIsLeft) {
    OpenAt(100, 30);
    EXPECT_EQ(List(), TRect(0, 0, 40, 21));
    EXPECT_EQ(Display(), TRect(40, 0, 100, 28));
    EXPECT_EQ(S().FindRow("Red maple"), -1);
}

}  // namespace
}  // namespace views
