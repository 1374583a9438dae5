// Update Field Lists: the scan over a table opened through the table layer, into a
// history block of its own; and the command through the program, whose lists are saved
// with the file.
#include <gtest/gtest.h>

#include <map>

#include "editing/editing_fixture.h"
#include "editing/field_lists.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace editing::testing {
namespace {

using Values = std::map<int, std::string>;  // field number -> value

struct Row {
    Values values;
    bool deleted = false;
};

class FieldLists : public ::testing::Test {
protected:
    void SetUp() override { store::table::ResetTableLayer(); }
    void TearDown() override { store::table::ResetTableLayer(); }

    void UseTable(const std::vector<Row>& rows) {
        ASSERT_EQ(store::CreateDataTable(dir_ / "T.DBF", store::DataKind::Landscape), 0);
        ASSERT_EQ(store::table::USE(dir_ / "T.DBF", buffer_.data(), buffer_.size()), 0);
        for (const Row& row : rows) {
            ASSERT_EQ(store::table::ClearRecord(), 0);
            for (const auto& [field, value] : row.values) store::table::CurrentRecord().SetFieldText(field, value);
            ASSERT_EQ(store::table::Append(), 0);
            if (row.deleted) {
                ASSERT_EQ(store::table::DeleteRec(), 0);
            }
        }
        store::table::SetDeleted(true);
    }
    std::int64_t Scan() {
        return AddFieldChoices(history_, [this](std::int64_t count) { shown_ = count; });
    }

    testing_support::TempDir dir_;
    store::testing::RecordBuffer buffer_{};
    THistoryBlock history_;
    std::int64_t shown_ = 0;
};

using Entries = std::vector<std::string>;

TEST_F(FieldLists, AddsEachNewValueOnceAndIgnoresLetterCase) {
    history_.Add(112, "Dark Red");
    history_.Add(112, "No Choice");
    UseTable({{{{3, " Rosaceae "}, {12, "dark red"}, {29, "Hedge"}}},
              {{{3, "Rosaceae"}, {5, "Tree"}, {12, "Dark Red"}}},
              {{{3, "Aceraceae"}, {1, "Not a list"}, {2, "Nor this"}, {4, "ID"}, {30, "notes"}}},
              {{{3, "Pinaceae"}, {5, "Conifer"}}, true}});
    EXPECT_EQ(Scan(), 3);
    EXPECT_EQ(shown_, 3);
    EXPECT_EQ(history_.Entries(200), (Entries{"Aceraceae", "Rosaceae"}));
    EXPECT_EQ(history_.Entries(112), (Entries{"No Choice", "Dark Red"}));  // unchanged
    EXPECT_EQ(history_.Entries(105), Entries{"Tree"});
    EXPECT_EQ(history_.Entries(129), Entries{"Hedge"});
    EXPECT_EQ(history_.Count(101) + history_.Count(102) + history_.Count(104) + history_.Count(130), 0u);
}

TEST_F(FieldLists, SeededValuesOnlyLeaveTheBlockAsItWas) {
    history_.Add(105, "Tree");
    history_.Add(105, "No Choice");
    const std::string before = history_.Image();
    UseTable({{{{5, "tree"}}}, {{{5, "No Choice"}}}, {{}}});
    Scan();
    EXPECT_EQ(history_.Image(), before);
}

TEST_F(FieldLists, RecordsMarkedDeletedCountOnceTheFilterIsOff) {
    UseTable({{{{3, "Pinaceae"}}, true}});
    Scan();
    EXPECT_EQ(history_.Count(200), 0u);
    store::table::SetDeleted(false);
    Scan();
    EXPECT_EQ(history_.Entries(200), Entries{"Pinaceae"});
}

TEST_F(FieldLists, AFullBlockDropsItsOldestEntriesAndTheirValuesComeBack) {
    history_ = THistoryBlock(30);  // the marker and two entries
    history_.Add(127, "Oldest");
    UseTable({{{{3, "Family one"}}}, {{{3, "Family two"}}}, {{{27, "Oldest"}}}});
    Scan();
    // "Family two" pushed "Oldest" out; seen again later, it is a new value.
    EXPECT_EQ(history_.Entries(127), Entries{"Oldest"});
    EXPECT_EQ(history_.Entries(200), Entries{"Family two"});
}

using UpdateCommand = EditingFixture;

TEST_F(UpdateCommand, AddedValuesAreNewestAndSavedWithTheFile) {
    OpenPlants({{"Bola tiru", "", "Rosaceae"}});
    Command(session::cmUpdateFieldLists);
    EXPECT_FALSE(Has("Scanning for Choices"));  // the progress window is gone again
    EXPECT_EQ(HistoryBlock().Entry(200, 0), "Rosaceae");
    Command(session::cmCloseFile);
    EXPECT_NE(dir_.ReadFile("PLANTS.HST").find("Rosaceae"), std::string::npos);
}

}  // namespace
}  // namespace editing::testing
