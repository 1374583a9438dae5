// The search by characteristics without a screen: which criteria count, the match rule
// with its alternatives, exclusions and comparisons by a field's scale, the texts for
// criteria that cannot be read, and the scan over a small table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "choice_table.h"
#include "framework/resource.h"
#include "search/characteristics.h"
#include "search/scales.h"
#include "session/kind_lists.h"
#include "store/plant_fixture.h"
#include "support/temp_dir.h"

namespace search {
namespace {

// Loads the choice list of one kind from the program's own resource file, so the tests read the
// same choices as the program. A missing file or list fails through EXPECT, since ASSERT cannot be
// used in a function that returns a value; the caller then goes on with an empty list.
TStringList KindList(store::DataKind kind) {
    auto resources = TResourceFile::Open(ORVA_RESOURCE_FILE);
    EXPECT_TRUE(resources);
    auto list = resources ? resources->LoadStringList(kind == store::DataKind::Landscape ? session::kLandscapeKindList
                                                                                         : session::kHerbaceousKindList)
                          : std::nullopt;
    EXPECT_TRUE(list);
    return list ? *list : TStringList();
}

// Built on the first call and shared by every later one, so the resource file is read once for all
// tests that use it. A failed load is kept too: only the first caller reports it, and later tests
// would work with fields made from an empty list.
const CriteriaFields& LandscapeFields() {
    static const CriteriaFields fields =
        CriteriaFieldsOf(store::DataKind::Landscape, KindList(store::DataKind::Landscape));
    return fields;
}

// Criterion k's text, the others empty.
TCriteriaData DataWith(const std::map<int, std::string>& texts) {
    TCriteriaData data{};
    // The map counts criteria from 1 and the array from 0, so kFlower (10) fills criteria[9]. A
    // key of 0 would write before the array.
    for (const auto& [k, text] : texts) data.criteria[k - 1].Set(text);
    return data;
}

// For criteria that are meant to be readable: an error text fails the test, but the criteria are
// still returned and the test goes on. Tests that want an error call WorkingCriteria themselves.
Criteria Read(const std::map<int, std::string>& texts) {
    const CriteriaReading reading = WorkingCriteria(DataWith(texts), LandscapeFields());
    EXPECT_EQ(reading.error, "");
    return reading.criteria;
}

// Whether a record with these fields (by number; the others empty) matches the criteria.
bool MatchesRecord(const Criteria& criteria, const std::map<int, std::string>& record) {
    const CriteriaMatcher matcher(criteria);
    // The matcher asks for each field by its number through this callback. A number missing from
    // the record reads as an empty value, so a case need only list the fields it is about. The
    // returned view points into the map, which outlives the call.
    return matcher.Matches([&record](int n) -> std::string_view {
        const auto it = record.find(n);
        return it == record.end() ? std::string_view() : std::string_view(it->second);
    });
}

// Criteria by number (field k+4) of a landscape file.
constexpr int kClass = 1;  // field 5, not ordered
// Comparisons and ranges are accepted only for an ordered field; on another one WorkingCriteria
// returns an error. The comparison cases below therefore use this criterion, kZone or kPh.
constexpr int kHeight = 3;  // field 7, ordered
constexpr int kFlower = 10;  // field 14, not ordered
constexpr int kMoisture = 17;  // field 21, not ordered
constexpr int kZone = 15;  // field 19, ordered
constexpr int kPh = 18;  // field 22, ordered, "Acid to Basic" off the scale
// The one criterion here that stands for several fields: 23 + 4 gives field 27, and 28 and 29 are
// looked at with it.
constexpr int kUse = 23;       // fields 27, 28, 29

// Criterion 2 shows that beginning with "No Choice" is enough to be ignored, while criterion 5
// shows that the same words in lower case are an ordinary text to search for. Results are read at
// k - 1, so criteria[3] belongs to criterion 4.
TEST(Characteristics, NoChoiceAndBlankCriteriaAreIgnoredTheRestKeptAsTyped) {
    const Criteria criteria =
        Read({{1, "No Choice"}, {2, "No Choice at all"}, {3, "   "}, {4, " Red"}, {5, "no choice"}, {6, "|"}});
    EXPECT_FALSE(criteria[0].given);
    EXPECT_FALSE(criteria[1].given);
    EXPECT_FALSE(criteria[2].given);
    EXPECT_EQ(criteria[3].any, (std::vector<Term>{{" RED", false}}));  // untrimmed, upper-cased
    EXPECT_EQ(criteria[4].any, (std::vector<Term>{{"NO CHOICE", false}}));  // the letters' case counts
    EXPECT_FALSE(criteria[5].given) << "a bar alone gives nothing to look for";
    EXPECT_TRUE(AnyGiven(criteria));
    // A form whose criteria are all ignored counts as having nothing given, just like an empty
    // one.
    EXPECT_FALSE(AnyGiven(Read({{1, "No Choice"}, {23, ""}})));
}

// A criterion holds when one of its alternatives holds and none of its exclusions does; one made
// of exclusions alone needs no alternative. For "Red|-Red-Violet" and the value "Red-Violet", the
// prefix "Red" fits, but the exclusion fits too, so the record is refused.
TEST(Characteristics, MatchRule) {
    // These must be spelled exactly as the scale's choices, inner blanks included, because a value
    // off the scale meets no comparison: a bare "#5" in a record fails even ">=#1". Zone 10 is
    // among them because as text "#10" begins with "#1" and sorts before "#5", so it tells whole
    // numbers from prefixes and scale order from text order.
    const std::string zone1 = "#1/ Below -50 F", zone2 = "#2/-50 to -40 F", zone3 = "#3/-40 to -30 F";
    const std::string zone5 = "#5/-20 to -10 F", zone6 = "#6/-10 to   0 F", zone7 = "#7/  0 to  10 F";
    const std::string zone9 = "#9/ 20 to  30 F", zone10 = "#10/30 to  40 F";
    const struct {
        const char* what;
        std::map<int, std::string> criteria;
        // Keyed by field number, while criteria is keyed by criterion number: kFlower goes with
        // 14, kZone with 19 and kUse with 27 to 29.
        std::map<int, std::string> record;
        bool matches;
    } cases[] = {
        {"a prefix, any case", {{kFlower, "red"}}, {{14, "Red-Orange"}}, true},
        {"a value in lower case", {{kFlower, "Red"}}, {{14, "red-orange"}}, true},
        {"a first letter beyond ASCII, any case",
         {{kFlower, "\x84pfel"}},
         {{14,
           "\x8E"
           "PFEL"}},
         true},
        {"an exclusion of a value in lower case", {{kFlower, "-Red"}}, {{14, "red"}}, false},
        {"not a prefix", {{kFlower, "Orange"}}, {{14, "Red-Orange"}}, false},
        {"a leading blank needs a blank", {{kFlower, " Red"}}, {{14, "Red"}}, false},
        {"both criteria must hold", {{kClass, "Shrub"}, {kFlower, "White"}}, {{5, "Shrub"}, {14, "Red"}}, false},
        {"both hold", {{kClass, "Shrub"}, {kFlower, "White"}}, {{5, "Shrub"}, {14, "White"}}, true},
        {"Use met by the third Use field", {{kUse, "Hedge"}}, {{27, ""}, {28, ""}, {29, "Hedge"}}, true},
        {"Use met by none", {{kUse, "Hedge"}}, {{27, "Screen"}, {28, ""}, {29, "Border"}}, false},
        {"fields without criteria are not looked at", {{kFlower, "Red"}}, {{5, "anything"}, {14, "Red"}}, true},
        // Whole numbers.
        {"#1 is zone 1", {{kZone, "#1"}}, {{19, zone1}}, true},
        {"#1 is not zone 10", {{kZone, "#1"}}, {{19, zone10}}, false},
        {"#1|#2 is not zone 10", {{kZone, "#1|#2"}}, {{19, zone10}}, false},
        {"-#1 keeps zone 10", {{kZone, "-#1"}}, {{19, zone10}}, true},
        {"1 is not the start of 13-17", {{kHeight, "1"}}, {{7, "13-17 Feet"}}, false},
        {"a digit followed by no digit", {{kHeight, "1"}}, {{7, "1-3 Feet"}}, true},
        // Alternatives and exclusions.
        {"either alternative", {{kFlower, "Red|White"}}, {{14, "White"}}, true},
        {"neither alternative", {{kFlower, "Red|White"}}, {{14, "Yellow"}}, false},
        {"blanks beside the bar", {{kFlower, "Red | White"}}, {{14, "White"}}, true},
        {"blanks beside the bar, first alternative", {{kFlower, "Red  |White"}}, {{14, "Red-Orange"}}, true},
        {"an exclusion", {{kFlower, "-Yellow"}}, {{14, "Yellow-Green"}}, false},
        {"an exclusion not met", {{kFlower, "-Yellow"}}, {{14, "Red"}}, true},
        {"an empty value does not begin with the excluded", {{kFlower, "-Yellow"}}, {{14, ""}}, true},
        {"two exclusions", {{kFlower, "-Red|-White"}}, {{14, "White"}}, false},
        {"an alternative and an exclusion", {{kFlower, "Red|-Red-Violet"}}, {{14, "Red-Violet"}}, false},
        {"Use exclusion: none of the three", {{kUse, "-Hedge"}}, {{27, "Screen"}, {28, "Hedge"}, {29, ""}}, false},
        {"Use exclusion met by none", {{kUse, "-Hedge"}}, {{27, "Screen"}, {28, ""}, {29, ""}}, true},
        {"a long criterion compares up to the field's width",
         {{kMoisture, "Moist & Drained soil"}},
         {{21, "Moist & Drained"}},
         true},
        // Comparisons by the scale's order.
        {"<= its own choice", {{kZone, "<=#5"}}, {{19, zone5}}, true},
        {"<= the scale's first", {{kZone, "<=#5"}}, {{19, zone1}}, true},
        {"<= not above", {{kZone, "<=#5"}}, {{19, zone6}}, false},
        {"<= by the whole choice", {{kZone, "<=#5/-20 to -10 F"}}, {{19, zone3}}, true},
        {"<= with a blank before the choice", {{kZone, "<= #5"}}, {{19, zone2}}, true},
        {">= by order, not by text", {{kZone, ">=#5"}}, {{19, zone10}}, true},
        {">= not below", {{kZone, ">=#5"}}, {{19, "#3/-40 to -30 F"}}, false},
        {"< leaves its choice out", {{kZone, "<#5"}}, {{19, zone5}}, false},
        {"> leaves its choice out", {{kZone, ">#9"}}, {{19, zone9}}, false},
        {"> the next", {{kZone, ">#9"}}, {{19, zone10}}, true},
        {"< the first: nothing", {{kZone, "<#1"}}, {{19, zone1}}, false},
        {"> the last: nothing", {{kZone, ">#10"}}, {{19, zone10}}, false},
        {"a range holds its ends", {{kZone, "#3..#6"}}, {{19, zone6}}, true},
        {"a range, the other end", {{kZone, "#3..#6"}}, {{19, zone3}}, true},
        {"a range leaves the rest out", {{kZone, "#3..#6"}}, {{19, zone7}}, false},
        {"a range either way round", {{kZone, "#6 .. #3"}}, {{19, zone5}}, true},
        {"a value in lower case on the scale", {{kZone, "<=#5"}}, {{19, "#5/-20 TO -10 f"}}, true},
        {"a value padded with blanks", {{kHeight, "<=8-12"}}, {{7, "4-7 Feet       "}}, true},
        {"the start of a choice", {{kHeight, "<=8-12"}}, {{7, "13-17 Feet"}}, false},
        {"the scale's last", {{kHeight, ">=Over"}}, {{7, "Over 97 feet"}}, true},
        {"off the scale: an empty value", {{kZone, ">=#1"}}, {{19, ""}}, false},
        {"off the scale: a typed value", {{kZone, ">=#1"}}, {{19, "#5"}}, false},
        {"off the scale: a later choice of the list", {{kPh, ">=Neutral"}}, {{22, "Acid to Basic"}}, false},
        {"on the scale", {{kPh, ">=Neutral"}}, {{22, "Very Basic"}}, true},
        {"| with a comparison: the comparison", {{kZone, "<=#2|#9"}}, {{19, zone1}}, true},
        {"| with a comparison: the plain one", {{kZone, "<=#2|#9"}}, {{19, zone9}}, true},
        {"| with a comparison: neither", {{kZone, "<=#2|#9"}}, {{19, zone5}}, false},
        {"an excluded comparison", {{kZone, "-<=#3"}}, {{19, zone2}}, false},
        {"an excluded comparison not met", {{kZone, "-<=#3"}}, {{19, zone7}}, true},
        {"an excluded comparison keeps values off the scale", {{kZone, "-<=#3"}}, {{19, ""}}, true},
        {"a comparison and an exclusion", {{kZone, ">=#3|-#5"}}, {{19, zone5}}, false},
        {"a comparison and an exclusion not met", {{kZone, ">=#3|-#5"}}, {{19, zone6}}, true},
    };
    // Each case is also checked for being readable, inside Read. EXPECT lets the remaining cases
    // run after a failure, and the case's description tells which one it was.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesRecord(Read(c.criteria), c.record), c.matches) << c.what;
    }
}

// One unreadable part refuses the whole criterion, even beside a good one, as in "Red|<=". A
// choice may be shortened to its start only if that start fits a single choice of the scale: "#5"
// does, "Very" fits two and "#11" none. The message quotes the choice without the blanks around
// it, so "#12 " is reported as "#12".
TEST(Characteristics, CriteriaThatCannotBeReadAreExplained) {
    const struct {
        std::map<int, std::string> criteria;
        const char* error;
    } cases[] = {
        {{{kFlower, "<=Red"}},
         "Flower Color has no order to compare by: <, <=, >, >= and .. work on fields such as "
         "Hardiness Zone and Mature Height."},
        {{{kUse, "Hedge..Screen"}},
         "Use has no order to compare by: <, <=, >, >= and .. work on fields such as "
         "Hardiness Zone and Mature Height."},
        {{{kZone, "<=#11"}}, "Hardiness Zone has no choice \"#11\"."},
        {{{kZone, "#3..#12 "}}, "Hardiness Zone has no choice \"#12\"."},
        {{{kPh, ">Very"}}, "\"Very\" fits several choices of Soil pH: Very Acid, Very Basic."},
        {{{kZone, "Red|<="}}, "Hardiness Zone: a comparison needs a choice of the field, as in <=#5 or 8-12..24-27."},
    };
    for (const auto& c : cases) {
        // The whole text is compared, so a change to the wording of a message has to be made here
        // as well.
        EXPECT_EQ(WorkingCriteria(DataWith(c.criteria), LandscapeFields()).error, c.error);
    }
}

// ScaleOf takes field numbers, not criterion numbers, so the hardiness zone is 19 here and not
// kZone. A scale may be shorter than the field's list of choices: that of field 22 ends at "Very
// Basic" and leaves out "Acid to Basic", which is why MatchRule finds that value off the scale.
TEST(Characteristics, TheScalesAreTheOrderedRunsOfTheInitialChoices) {
    const TStringList landscape = KindList(store::DataKind::Landscape);
    const TStringList herbaceous = KindList(store::DataKind::Herbaceous);
    using Scale = std::vector<std::string>;
    // front() and back() need at least one choice, so this is used only on fields expected to have
    // a scale; the unordered ones are tested with empty() instead.
    const auto ends = [](const Scale& scale) { return Scale{scale.front(), scale.back()}; };
    EXPECT_EQ(ScaleOf(store::DataKind::Landscape, landscape, 19).size(), 10u);
    EXPECT_EQ(ends(ScaleOf(store::DataKind::Landscape, landscape, 19)), (Scale{"#1/ Below -50 F", "#10/30 to  40 F"}));
    EXPECT_EQ(ends(ScaleOf(store::DataKind::Landscape, landscape, 22)), (Scale{"Very Acid", "Very Basic"}));
    EXPECT_EQ(ends(ScaleOf(store::DataKind::Herbaceous, herbaceous, 7)), (Scale{"Under 1 inch", "Over 6 feet"}));
    EXPECT_EQ(ends(ScaleOf(store::DataKind::Herbaceous, herbaceous, 16)), (Scale{"Under 1 Week", "13-15 Weeks"}));
    EXPECT_EQ(ends(ScaleOf(store::DataKind::Herbaceous, herbaceous, 25)), (Scale{"Low", "Very High"}));
    // An empty scale is the answer for a field whose choices have no order.
    EXPECT_TRUE(ScaleOf(store::DataKind::Landscape, landscape, 14).empty()) << "flower colour";
    EXPECT_TRUE(ScaleOf(store::DataKind::Landscape, landscape, 16).empty()) << "fruit colour";
    EXPECT_TRUE(ScaleOf(store::DataKind::Landscape, landscape, 27).empty()) << "use";
}

// Where a sign stands decides: a minus or a comparison counts at the very start of the text, a bar
// or two dots between two choices.
TEST(Characteristics, SearchSyntaxIsNoChoice) {
    for (const char* syntax : {"Red|White", "-Yellow", "<=#5", ">Slow", "#3..#6"}) {
        EXPECT_TRUE(IsSearchSyntax(syntax)) << syntax;
    }
    // Near misses that must remain ordinary choices: a hyphen inside a word, "<=" in the middle, a
    // single dot, and a minus with a blank before it.
    for (const char* plain : {"Red", "Red-Violet", "Very Acid (<=6)", "1.5 Feet", " -Yellow", ""}) {
        EXPECT_FALSE(IsSearchSyntax(plain)) << plain;
    }
}

// Gives each test a newly written table of four records, opened in the table layer, and hooks that
// record what the scan reports. The layer's state lies outside the fixture, so it is reset on both
// sides of a test; TearDown does this while dir and buffer still exist, as members are destroyed
// only afterwards.
class CharacteristicsScan : public ::testing::Test {
protected:
    void SetUp() override {
        store::table::ResetTableLayer();
        const std::string path = dir / "PLANTS.DBF";
        // The trailing true marks a record as deleted. Bola tiru's "Red-Orange" begins with "Red",
        // so only the deletion keeps it out of a search for "Red".
        testing::WriteChoiceTable(path, {{"Acer rubrum", {{14, "Red"}}},
                                         {"Cornus florida", {{14, "White"}}},
                                         {"Bola tiru", {{14, "Red-Orange"}}, true},
                                         {"Ilex opaca", {{14, "White"}}}});
        // Has to be constructed before USE and stay alive during the call; it lasts until SetUp
        // returns.
        store::ErrorHaltOff halt;
        // Zero means the table was opened. Any other code ends SetUp with a fatal failure, and the
        // test body is then not run.
        ASSERT_EQ(store::table::USE(path, buffer.data(), buffer.size()), 0);
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    // The hooks are, in order, the question whether memory is low, the receiver of a matching name
    // and the receiver of the record count. They refer to this fixture, so they must not outlive
    // the test. Names are trimmed on the right so that they compare equal to plain literals.
    ScanHooks Collect() {
        return {[this] { return names.size() >= lowMemoryAfter; },
                [this](const std::string& name) { names.push_back(store::testing::TrimmedRight(name)); },
                [this](std::int64_t count) { lastCount = count; }};
    }

    testing_support::TempDir dir;
    store::testing::RecordBuffer buffer{};
    std::vector<std::string> names;
    // No scan can report -1, so this value left after a scan means that the count hook was not
    // called.
    std::int64_t lastCount = -1;
    // Memory counts as low once this many names are held; 1000 is out of reach with four records,
    // so a test must lower it to see that ending.
    std::size_t lowMemoryAfter = 1000;
};

TEST_F(CharacteristicsScan, ListsTheMatchingRecordsThatAreNotDeletedAndCountsThemAll) {
    EXPECT_EQ(AddNamesWithCharacteristics(Read({{kFlower, "Red"}}), Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, std::vector<std::string>{"Acer rubrum"});
    // The count covers every record passed over, the two white ones and the deleted one included,
    // not the single match.
    EXPECT_EQ(lastCount, 4);
    // The name hook only appends, so Acer rubrum from the first scan would otherwise still be
    // there when the list is expected to be empty.
    names.clear();
    EXPECT_EQ(AddNamesWithCharacteristics(Read({{kFlower, "Blue"}}), Collect()), ScanEnd::Complete);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(lastCount, 4) << "a criterion no record has still scans the whole file";
}

// Two records are white, Cornus florida and Ilex opaca. With the limit at 1 the first is added
// while the list is empty (0 >= 1 is false); after that the hook answers true (1 >= 1), and the
// scan ends without listing the second. The name already found is kept.
TEST_F(CharacteristicsScan, LowMemoryStopsAtTheMatchThatFindsIt) {
    lowMemoryAfter = 1;
    EXPECT_EQ(AddNamesWithCharacteristics(Read({{kFlower, "White"}}), Collect()), ScanEnd::LowMemory);
    EXPECT_EQ(names, std::vector<std::string>{"Cornus florida"});
}

}  // namespace
}  // namespace search
