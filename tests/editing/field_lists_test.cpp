// Update Field Lists: the scan over a table opened through the table layer, into a
// history block of its own; and the command through the program, whose lists are saved
// with the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "editing/field_lists.h"
#include "session/text.h"
#include "store/record_schema.h"
#include "store/table/dbf_layout.h"
#include "store/table/record_access.h"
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

    using Fields = std::vector<store::table::FieldDef>;

    // A table of the given fields (a landscape data table's by default) holding rows.
    void UseTable(const std::vector<Row>& rows,
                  const Fields& fields = store::FieldDefinitions(store::DataKind::Landscape)) {
        ASSERT_EQ(store::table::CreateDbf(dir_ / "T.DBF", fields), 0);
        buffer_.assign(store::table::BuildLayout(fields).bufferSize, 0);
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
    std::vector<std::uint8_t> buffer_;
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

// A value is new when any one of its bytes differs, whatever the field's width: values
// that differ from a base value in one place each, at every place, are all added once.
TEST_F(FieldLists, ValuesOfEveryFieldWidthDifferingInAnyOneByteAreAllAdded) {
    const std::map<int, std::size_t> widths = {{3, 40}, {5, 1}, {6, 4}, {7, 8}, {8, 12}, {9, 16}};
    Fields fields = store::FieldDefinitions(store::DataKind::Landscape);
    for (const auto& [field, width] : widths) {
        fields[static_cast<std::size_t>(field - 1)].width = static_cast<int>(width);
    }
    const auto valueOf = [](std::size_t width, std::size_t place) {  // place == width: the base
        std::string value(width, 'a');
        if (place < width) value[place] = 'b';
        return value;
    };
    std::vector<Row> rows;
    for (std::size_t place = 0; place <= 40; ++place) {
        Row row;
        for (const auto& [field, width] : widths) row.values[field] = valueOf(width, std::min(place, width));
        rows.push_back(row);
        rows.push_back(row);
    }
    UseTable(rows, fields);
    Scan();
    for (const auto& [field, width] : widths) {
        Entries expected;  // newest first: the base was met last
        expected.push_back(valueOf(width, width));
        for (std::size_t place = width; place-- > 0;) expected.push_back(valueOf(width, place));
        const auto list = static_cast<std::uint8_t>(store::ChoiceListOf(field));
        EXPECT_EQ(history_.Entries(list), expected) << "field " << field;
    }
}

TEST_F(FieldLists, AForeignTableWithoutTheChoiceFieldsAddsItsFamiliesOnly) {
    UseTable({{{{3, "Rosaceae"}}}, {{{3, "Pinaceae"}}}},
             {{"PLANTNAME", 'C', 50, 0}, {"COMMONNAME", 'C', 50, 0}, {"FAMILY", 'C', 15, 0}});
    EXPECT_EQ(Scan(), 2);
    EXPECT_EQ(history_.Entries(200), (Entries{"Pinaceae", "Rosaceae"}));
    for (int field = store::kFirstChoiceField; field <= store::kLastChoiceField; ++field) {
        EXPECT_EQ(history_.Count(static_cast<std::uint8_t>(store::ChoiceListOf(field))), 0u);
    }
}

// What Update Field Lists does, read literally: every visible record in the name index's
// order (the name upper-cased, then the record number), the family and then fields 5 to
// 29, each trimmed value added unless its list holds it in any letter case.
THistoryBlock ScannedInNameOrder(THistoryBlock history, const std::vector<Row>& rows) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].deleted) order.push_back(i);
    }
    const auto key = [&rows](std::size_t i) {
        const auto it = rows[i].values.find(store::kNameField);
        return session::UpCaseText(it == rows[i].values.end() ? std::string() : it->second);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<int> fields{store::kFamilyField};
    for (int n = store::kFirstChoiceField; n <= store::kLastChoiceField; ++n) fields.push_back(n);
    for (const std::size_t i : order) {
        for (const int field : fields) {
            const auto it = rows[i].values.find(field);
            const std::string value = session::TrimText(it == rows[i].values.end() ? std::string() : it->second);
            if (value.empty()) continue;
            const auto list = static_cast<std::uint8_t>(store::ChoiceListOf(field));
            const std::vector<std::string> entries = history.Entries(list);
            const bool held = std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
                return session::UpCaseText(e) == session::UpCaseText(value);
            });
            if (!held) history.Add(list, value);
        }
    }
    return history;
}

// Records stored out of name order, with values in several spellings: the lists end up
// as a scan in name order leaves them, in the order of their entries too, also when the
// block is too small and drops entries on the way.
TEST_F(FieldLists, ChoicesAreAddedInTheOrderOfTheNameIndex) {
    const char* const spellings[] = {"Dark red", "dark red", "DARK RED", "Yellow", "yellow", "Blue", " Pink "};
    std::vector<Row> rows;
    for (int i = 0; i < 60; ++i) {
        Row row;
        // Names that tie on their first 24 bytes, and names equal but for their case.
        const int n = (i * 37) % 60;
        row.values[store::kNameField] =
            (n % 3 == 0 ? "Cercis canadensis 'Forest " : "cercis ") + std::to_string(n % 20);
        row.values[store::kFamilyField] = spellings[(i * 5) % 7];
        row.values[12] = spellings[(i * 3) % 7];
        row.values[27] = "Use " + std::to_string(i % 9);
        row.deleted = i % 11 == 0;
        rows.push_back(row);
    }
    for (const std::size_t size : {std::size_t{8192}, std::size_t{60}}) {
        THistoryBlock seeded(size);
        seeded.Add(112, "Yellow");
        UseTable(rows);
        history_ = seeded;
        Scan();
        EXPECT_EQ(history_.Image(), ScannedInNameOrder(seeded, rows).Image()) << "block of " << size;
        ASSERT_EQ(store::table::USE("", nullptr, 0), 0);
    }
    history_ = THistoryBlock();
    UseTable({{{{1, "Zelkova"}, {3, "ulmaceae"}}}, {{{1, "Acer"}, {3, "Ulmaceae"}}}});
    Scan();
    EXPECT_EQ(history_.Entries(200), Entries{"Ulmaceae"}) << "the spelling of the first name in name order";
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
