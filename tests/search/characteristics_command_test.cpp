// The search by characteristics in the program, headless: the dialog, its drop-downs and
// the names it lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "choice_table.h"
#include "session/kind_lists.h"
#include "support/app_fixture.h"

namespace search {
namespace {

using Names = std::vector<std::string>;

class CharacteristicsCommand : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        testing::WriteChoiceTable(dir_ / "PLANTS.DBF", {
            {"Acer rubrum", {{7, "Red"}, {27, "Specimen"}}},
            {"Cornus florida", {{7, "White"}, {27, "Specimen"}, {29, "Hedge"}}},
            {"Ilex opaca", {{7, "White"}, {28, "Hedge"}}},
            {"Viburnum", {{7, "White"}}},
            {"Zelkova", {{7, "White"}, {27, "Hedge"}}, true},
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
    // Opens the dialog, types each text into its criterion's field (in increasing order),
    // and presses Do It.
    void Search(const std::vector<std::pair<int, std::string>>& criteria) {
        Command(session::cmSearchCharacteristics);
        ASSERT_TRUE(Has("Search By Characteristics"));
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

}  // namespace
}  // namespace search
