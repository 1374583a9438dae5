// Find by any name in the program, headless: the names read in the background, the list
// under the input line as the user types, and what Enter and List all shown put into the
// Plant List.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "store/plant_fixture.h"
#include "support/app_fixture.h"
#include "views/window_messages.h"

namespace search {
namespace {

class AnyNameFind : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum", "Red maple", "Aceraceae"},
                                                              {"Bola tiru", "Macer bush", "Rosaceae"},
                                                              {"Ilex opaca", "American holly", "Aquifoliaceae"},
                                                              {"Zelkova", "Japanese zelkova", "Ulmaceae"}});
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmSearchAnyName);
    }
    // Types text and lets the program run until the dialog shows a result for it (the
    // names are read and searched on other threads).
    void TypeAndWait(const std::string& text) {
        S().Type(text);
        WaitUntilShown(" found.");
    }
    void WaitUntilShown(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Has(text) || Has("Searching...") || Has("Reading the names")) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << S().Text();
            S().RunUntilIdle();
        }
    }
};

using Names = std::vector<std::string>;

TEST_F(AnyNameFind, ShowsTheMatchesAsTheUserTypesBestFirstWithTheFieldThatMatched) {
    EXPECT_TRUE(Has("Find By Any Name")) << S().Text();
    TypeAndWait("ace");
    EXPECT_TRUE(Has("4 plants found.")) << S().Text();
    const int first = S().FindRow("Acer rubrum");
    ASSERT_GT(first, 0) << S().Text();
    // Acer's name begins with it; then the common name of Bola and the families of Ilex
    // and Zelkova contain it.
    EXPECT_NE(S().Row(first + 1).find("Bola tiru"), std::string::npos) << S().Text();
    EXPECT_NE(S().Row(first + 1).find("Common: Macer bush"), std::string::npos) << S().Text();
    EXPECT_NE(S().Row(first + 2).find("Family: Aquifoliaceae"), std::string::npos) << S().Text();
    EXPECT_NE(S().Row(first + 3).find("Family: Ulmaceae"), std::string::npos) << S().Text();

    TypeAndWait("r r");  // "acer r" is in Acer rubrum only
    EXPECT_TRUE(Has("1 plant found.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Find By Any Name"));
    EXPECT_EQ(Listed(), Names{"Acer rubrum"});
}

TEST_F(AnyNameFind, UpAndDownChooseTheRowThatEnterLists) {
    TypeAndWait("HOLLY");
    for (int i = 0; i < 5; ++i) S().Press(kbBack);  // back to nothing: the hint instead of a list
    WaitUntilShown("Type any part of a plant name");
    EXPECT_EQ(S().FindRow("Ilex opaca"), -1);
    TypeAndWait("a");
    S().Press(kbDown);
    S().Press(kbDown);
    S().Press(kbUp);
    S().Press(kbEnter);
    ASSERT_EQ(Listed().size(), 1U);
    EXPECT_EQ(Listed()[0], "Ilex opaca");  // Acer (name), Ilex (common name), ...
}

TEST_F(AnyNameFind, ListAllShownListsEveryRowAndEscListsNothing) {
    TypeAndWait("ZELK");
    S().Press(kbEsc);
    EXPECT_TRUE(Listed().empty());

    Command(session::cmSearchAnyName);
    EXPECT_FALSE(Has("Reading the names")) << S().Text();  // read once for the open file
    TypeAndWait("aceae");
    S().Press(kbAltA);
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Bola tiru", "Ilex opaca", "Zelkova"}));
}

TEST_F(AnyNameFind, APlantListedBeforeGetsTheHighlight) {
    TypeAndWait("aceae");
    S().Press(kbAltA);
    ASSERT_EQ(Listed().size(), 4u);
    ASSERT_EQ(views::FocusedPlantName(State().dataFile), "Acer rubrum");
    Command(session::cmSearchAnyName);
    TypeAndWait("holly");
    S().Press(kbEnter);
    EXPECT_EQ(Listed().size(), 4u);
    EXPECT_EQ(views::FocusedPlantName(State().dataFile), "Ilex opaca");
}

TEST_F(AnyNameFind, TheMenuKeyIsNotTyped) {
    S().Press(kbEsc);
    S().Press(kbAltS);
    S().Type("a");
    WaitUntilShown("Type any part of a plant name");
}

TEST_F(AnyNameFind, NothingFoundSaysSo) {
    TypeAndWait("quercus");
    EXPECT_TRUE(Has("No plant found.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace search
