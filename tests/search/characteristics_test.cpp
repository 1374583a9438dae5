// The search by characteristics without a screen: which criteria count, the match rule
// with its two additions, and the scan over a small table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "choice_table.h"
#include "search/characteristics.h"
#include "store/plant_fixture.h"
#include "support/temp_dir.h"

namespace search {
namespace {

// Criterion k's text, the others empty.
TCriteriaData DataWith(const std::map<int, std::string>& texts) {
    TCriteriaData data{};
    // Criteria are numbered from 1 and stored from 0, so criterion 23 is element 22. The numbers
    // given must start at 1.
    for (const auto& [k, text] : texts) data.criteria[k - 1].Set(text);
    return data;
}

// Whether a record with these fields (by number; the others empty) matches the criteria.
bool MatchesRecord(const Criteria& criteria, const std::map<int, std::string>& record) {
    const CriteriaMatcher matcher(criteria);
    // The matcher asks for each field by number through this callback. The views point into the
    // record map, which outlives the call, and a field not listed reads as empty.
    return matcher.Matches([&record](int n) -> std::string_view {
        const auto it = record.find(n);
        return it == record.end() ? std::string_view() : std::string_view(it->second);
    });
}

constexpr int kHeight = 1;     // criterion 1: field 5
constexpr int kColor = 3;      // criterion 3: field 7
// One criterion looks at three fields: a wanted text is met by any of them, an excluded text must
// be absent from all three.
constexpr int kUse = 23;       // fields 27, 28, 29

TEST(Characteristics, NoChoiceAndBlankCriteriaAreIgnoredTheRestKeptAsTyped) {
    // "No Choice" counts as a prefix, so "No Choice at all" is ignored too, while "no choice" in
    // lower case is an ordinary search text. Only a criterion that is blank throughout is dropped;
    // the leading blank of " Red" stays part of what must match.
    const Criteria criteria = WorkingCriteria(
        DataWith({{1, "No Choice"}, {2, "No Choice at all"}, {3, "   "}, {4, " Red"}, {5, "no choice"}}));
    EXPECT_FALSE(criteria[0].Given());
    EXPECT_FALSE(criteria[1].Given());
    EXPECT_FALSE(criteria[2].Given());
    EXPECT_EQ(criteria[3].any, std::vector<std::string>{" RED"});  // untrimmed, upper-cased
    EXPECT_EQ(criteria[4].any, std::vector<std::string>{"NO CHOICE"});  // the letters' case counts
    EXPECT_TRUE(AnyGiven(criteria));
    // A search with nothing given is recognised from the working criteria, after "No Choice" and
    // empty texts have dropped out.
    EXPECT_FALSE(AnyGiven(WorkingCriteria(DataWith({{1, "No Choice"}, {23, ""}}))));
}

TEST(Characteristics, MatchRule) {
    // A bar separates alternatives, and a hyphen at the start of one makes it an exclusion; a
    // hyphen further on is plain text. Exclusions win: with "Red|-Red-Violet" the value
    // "Red-Violet" begins with "Red" but also with the excluded text, so it fails. When only
    // exclusions are given, a record passes unless one of them is met, and so an empty value
    // passes.
    const struct {
        const char* what;
        std::map<int, std::string> criteria;
        std::map<int, std::string> record;
        bool matches;
    } cases[] = {
        {"a prefix, any case", {{kColor, "red"}}, {{7, "Red-Orange"}}, true},
        {"a value in lower case", {{kColor, "Red"}}, {{7, "red-orange"}}, true},
        {"a first letter beyond ASCII, any case", {{kColor, "\x84pfel"}}, {{7, "\x8E" "PFEL"}}, true},
        {"an exclusion of a value in lower case", {{kColor, "-Red"}}, {{7, "red"}}, false},
        {"not a prefix", {{kColor, "Orange"}}, {{7, "Red-Orange"}}, false},
        {"a leading blank needs a blank", {{kColor, " Red"}}, {{7, "Red"}}, false},
        {"both criteria must hold", {{kHeight, "#3"}, {kColor, "White"}}, {{5, "#3/ 20-30 ft"}, {7, "Red"}}, false},
        {"both hold", {{kHeight, "#3"}, {kColor, "White"}}, {{5, "#3/ 20-30 ft"}, {7, "White"}}, true},
        {"Use met by the third Use field", {{kUse, "Hedge"}}, {{27, ""}, {28, ""}, {29, "Hedge"}}, true},
        {"Use met by none", {{kUse, "Hedge"}}, {{27, "Screen"}, {28, ""}, {29, "Border"}}, false},
        {"fields without criteria are not looked at", {{kColor, "Red"}}, {{5, "anything"}, {7, "Red"}}, true},
        // The additions.
        {"either alternative", {{kColor, "Red|White"}}, {{7, "White"}}, true},
        {"neither alternative", {{kColor, "Red|White"}}, {{7, "Yellow"}}, false},
        {"an exclusion", {{kColor, "-Yellow"}}, {{7, "Yellow-Green"}}, false},
        {"an exclusion not met", {{kColor, "-Yellow"}}, {{7, "Red"}}, true},
        {"an empty value does not begin with the excluded", {{kColor, "-Yellow"}}, {{7, ""}}, true},
        {"two exclusions", {{kColor, "-Red|-White"}}, {{7, "White"}}, false},
        {"an alternative and an exclusion", {{kColor, "Red|-Red-Violet"}}, {{7, "Red-Violet"}}, false},
        {"Use exclusion: none of the three", {{kUse, "-Hedge"}}, {{27, "Screen"}, {28, "Hedge"}, {29, ""}}, false},
        {"Use exclusion met by none", {{kUse, "-Hedge"}}, {{27, "Screen"}, {28, ""}, {29, ""}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesRecord(WorkingCriteria(DataWith(c.criteria)), c.record), c.matches) << c.what;
    }
}

// Puts four records, one of them marked deleted, into a table and leaves it open for the scan. The
// table layer works on the buffer held here, so the buffer must live as long as the table is open.
// TearDown runs before the members are destroyed, which resets the layer while buffer and
// directory still exist.
class CharacteristicsScan : public ::testing::Test {
protected:
    void SetUp() override {
        store::table::ResetTableLayer();
        const std::string path = dir / "PLANTS.DBF";
        // The helper closes the table when it is done, so it is opened again below with this
        // fixture's own buffer.
        testing::WriteChoiceTable(path, {{"Acer rubrum", {{7, "Red"}}},
                                         {"Cornus florida", {{7, "White"}}},
                                         {"Bola tiru", {{7, "Red-Orange"}}, true},
                                         {"Ilex opaca", {{7, "White"}}}});
        store::ErrorHaltOff halt;
        ASSERT_EQ(store::table::USE(path, buffer.data(), buffer.size()), 0);
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    // The hooks stand in for the program: the first answers whether memory is low, the second
    // takes a matching name, the third takes the count. They capture this, so they are valid only
    // while the fixture lives. Names are trimmed on the right to compare equal to the plain texts.
    ScanHooks Collect() {
        return {[this] { return names.size() >= lowMemoryAfter; },
                [this](const std::string& name) { names.push_back(store::testing::TrimmedRight(name)); },
                [this](std::int64_t count) { lastCount = count; }};
    }

    testing_support::TempDir dir;
    store::testing::RecordBuffer buffer{};
    std::vector<std::string> names;
    // Starts at -1 so that a count never reported differs from a count of 0.
    std::int64_t lastCount = -1;
    // Far above the four records, so memory does not run low unless a test lowers it.
    std::size_t lowMemoryAfter = 1000;
};

TEST_F(CharacteristicsScan, ListsTheMatchingRecordsThatAreNotDeletedAndCountsThemAll) {
    EXPECT_EQ(AddNamesWithCharacteristics(WorkingCriteria(DataWith({{kColor, "Red"}})), Collect()), ScanEnd::Complete);
    // "Bola tiru" has "Red-Orange" and would match the prefix, but it is marked deleted. It still
    // counts among the 4 records below.
    EXPECT_EQ(names, std::vector<std::string>{"Acer rubrum"});
    EXPECT_EQ(lastCount, 4);
    // The hook only appends, so the names of the first scan have to go before the second.
    names.clear();
    EXPECT_EQ(AddNamesWithCharacteristics(WorkingCriteria(DataWith({{kColor, "Blue"}})), Collect()),
              ScanEnd::Complete);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(lastCount, 4) << "a criterion no record has still scans the whole file";
}

TEST_F(CharacteristicsScan, LowMemoryStopsAtTheMatchThatFindsIt) {
    // Memory counts as low once one name is listed. "Cornus florida" is the first white record and
    // reaches that limit, so "Ilex opaca", also white, is not added.
    lowMemoryAfter = 1;
    EXPECT_EQ(AddNamesWithCharacteristics(WorkingCriteria(DataWith({{kColor, "White"}})), Collect()),
              ScanEnd::LowMemory);
    EXPECT_EQ(names, std::vector<std::string>{"Cornus florida"});
}

}  // namespace
}  // namespace search
