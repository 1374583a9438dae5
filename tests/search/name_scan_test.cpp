/*
 * Runs the name scans over small plant tables written to a temporary folder and checks which names
 * come back, in what order and with which end code. A test opens a table with its index, then
 * calls a scan that reports through the callbacks of a ScanHooks: one asks whether memory is low,
 * one takes names, one takes the running count of matches. The open table is state shared through
 * the table layer, so tests reset that layer before writing their table and again when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "search/name_scan.h"
#include "store/plant_fixture.h"
#include "support/temp_dir.h"

namespace search {
namespace {

using store::testing::PlantRow;
using store::testing::TrimmedRight;

class NameScan : public ::testing::Test {
protected:
    // The rows are written out of alphabetical order on purpose: Borra is first in the file but
    // third among the visible names, so a scan in physical order cannot pass for one in index
    // order. Three of the seven are marked deleted.
    void SetUp() override {
        store::table::ResetTableLayer();
        store::testing::WritePlantTable(dir / "PLANTS.DBF", {
            {"Borra", "Fired oak", "Fagaceae", "Keeps its leaves in winter."},
            {"Bola tiru", "Red maple", "Aceraceae", "Bright in autumn."},
            {"Bolax", "Tall red bush", "ROSACEAE", "Cushions of glaucous leaves."},
            {"Abies alba", "Silver fir", "Pinaceae", "A glaucous needle tree.", true},
            {"Zelkova", "Elm cousin", "Ulmaceae", ""},
            {"Bolaa", "", "", "", true},
            {"Bolax nana", "", "", "", true},
        });
        ASSERT_EQ(store::OpenTableAndIndex(dir / "PLANTS.DBF", buffer, {}).code, 0);
        store::table::SetErrorHalt(false);
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    // The hooks append to names and counts and clear neither, so a test that scans twice has to
    // clear them in between. Names are stored without their right padding, which lets the expected
    // lists be written plainly.
    ScanHooks Collect() {
        return {[this] { return names.size() >= lowMemoryAfter; },
                [this](const std::string& name) { names.push_back(TrimmedRight(name)); },
                [this](std::int64_t count) { counts.push_back(count); }};
    }

    testing_support::TempDir dir;
    store::testing::RecordBuffer buffer{};
    std::vector<std::string> names;
    std::vector<std::int64_t> counts;
    // Collect's memory hook reports low memory once names holds this many entries. The default is
    // far above the seven rows, so scans run to their end unless a test lowers it.
    std::size_t lowMemoryAfter = 1000;
};

using Names = std::vector<std::string>;

TEST_F(NameScan, PrefixSearchWalksTheIndexFromTheFirstMatch) {
    struct Case {
        const char* key;
        Names found;
    };
    // Deleted Bolaa lies between the two matches of "bola", deleted Bolax nana after Bolax.
    for (const Case& c : std::vector<Case>{{"bola", {"Bola tiru", "Bolax"}},
                                           {"BORRA", {"Borra"}},
                                           {"bola ", {"Bola tiru"}},  // the blank must match
                                           {"tiru", {}},
                                           {"abies", {}},  // deleted
                                           {"b", {"Bola tiru", "Bolax", "Borra"}},
                                           {"bolax", {"Bolax"}},
                                           {"zelkova", {"Zelkova"}}}) {  // the last key
        names.clear();
        counts.clear();
        EXPECT_EQ(AddNamesWithPrefix(c.key, Collect()), ScanEnd::Complete) << c.key;
        EXPECT_EQ(names, c.found) << c.key;
        // The count hook runs once per listed name here, so the deleted records passed on the way
        // add nothing; the field search differs in this.
        EXPECT_EQ(counts.size(), c.found.size()) << c.key;
    }
}

TEST_F(NameScan, AWholeNameFindsOnlyTheRecordsOfThatNameTrimmedInAnyCase) {
    struct Case {
        const char* name;
        Names found;
    };
    for (const Case& c : std::vector<Case>{{"bola tiru", {"Bola tiru"}},
                                           {" \tBOLAX  ", {"Bolax"}},  // not the deleted Bolax nana either
                                           {"bola", {}},  // only longer names begin with it
                                           {"Bol", {}},
                                           {"abies alba", {}},  // deleted
                                           {"   ", {}},
                                           {"zelkova", {"Zelkova"}}}) {
        names.clear();
        EXPECT_EQ(AddNamesEqualTo(c.name, Collect()), ScanEnd::Complete) << c.name;
        EXPECT_EQ(names, c.found) << c.name;
    }
    // With deleted records showing, Bolax nana becomes a candidate that begins with the key, so
    // this proves that the whole name is compared and not just its beginning.
    store::table::SetDeleted(false);
    names.clear();
    EXPECT_EQ(AddNamesEqualTo("bolax", Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Bolax"})) << "a longer deleted name stays out when deleted records show";
}

// The blank in "Bola tiru" sorts below the "a" of "Bolaa", which is why the longer name comes
// first.
TEST_F(NameScan, PrefixSearchListsDeletedRecordsWhenTheyAreNotHidden) {
    store::table::SetDeleted(false);
    EXPECT_EQ(AddNamesWithPrefix("bola", Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Bola tiru", "Bolaa", "Bolax", "Bolax nana"}));
}

TEST_F(NameScan, FieldSearchFindsTheKeyAnywhereInAnyCase) {
    // The key may sit inside a word: "red" matches "Fired oak" as well as "Red maple" and "Tall
    // red bush".
    EXPECT_EQ(AddNamesContaining(store::kCommonNameField, "red", Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Borra", "Bola tiru", "Bolax"}));  // physical order
    names.clear();
    EXPECT_EQ(AddNamesContaining(store::kFamilyField, "aceae", Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Borra", "Bola tiru", "Bolax", "Zelkova"}));
    names.clear();
    counts.clear();
    // Two notes hold the word, those of Bolax and of the deleted Abies alba. The second raises the
    // count to 2 but gives no name.
    EXPECT_EQ(AddNamesContaining(store::kNotesField, "GLAUCOUS", Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Bolax"}));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2})) << "the deleted match is counted";
    names.clear();
    EXPECT_EQ(AddNamesContaining(store::kNotesField, "no such words", Collect()), ScanEnd::Complete);
    EXPECT_TRUE(names.empty());
}

TEST_F(NameScan, AllNamesComeInIndexOrderWithoutDeletedRecords) {
    EXPECT_EQ(AddAllNames(Collect()), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Bola tiru", "Bolax", "Borra", "Zelkova"}));
    EXPECT_TRUE(counts.empty());
}

// The batches are inserted as they come, with no trimming, so the comparison also shows that they
// arrive without padding. It shows too that no name is given a second time through the single-name
// hook.
TEST_F(NameScan, AllNamesGoInBatchesWithoutTheirPaddingWhenAddNamesIsSet) {
    ScanHooks hooks = Collect();
    std::vector<std::size_t> batches;
    // The batch holds views, so its names are copied into strings here, within the call.
    hooks.addNames = [&](std::span<const std::string_view> batch) {
        batches.push_back(batch.size());
        names.insert(names.end(), batch.begin(), batch.end());
    };
    EXPECT_EQ(AddAllNames(hooks), ScanEnd::Complete);
    EXPECT_EQ(names, (Names{"Bola tiru", "Bolax", "Borra", "Zelkova"}));
    EXPECT_EQ(batches, (std::vector<std::size_t>{3, 1})) << "a batch ends with the names of its first letter";

    names.clear();
    // Counts the questions instead of the names, because names grows only when a batch is handed
    // over and would still be empty in the middle of the B names. The third question stops the
    // scan: Bola tiru and Bolax have been let through, Borra has not.
    int asked = 0;
    hooks.lowMemory = [&asked] { return ++asked > 2; };
    EXPECT_EQ(AddAllNames(hooks), ScanEnd::LowMemory);
    EXPECT_EQ(names, (Names{"Bola tiru", "Bolax"})) << "the names let through are given before the stop";
}

// Each scan has at least three names to give, so stopping at two really cuts it short. Without
// clearing names in between, the hook would report low memory from the start of the next scan.
TEST_F(NameScan, LowMemoryStopsEveryScanAndKeepsWhatItGave) {
    lowMemoryAfter = 2;
    EXPECT_EQ(AddAllNames(Collect()), ScanEnd::LowMemory);
    EXPECT_EQ(names, (Names{"Bola tiru", "Bolax"}));
    names.clear();
    EXPECT_EQ(AddNamesWithPrefix("b", Collect()), ScanEnd::LowMemory);
    EXPECT_EQ(names.size(), 2u);
    names.clear();
    EXPECT_EQ(AddNamesContaining(store::kFamilyField, "aceae", Collect()), ScanEnd::LowMemory);
    EXPECT_EQ(names.size(), 2u);
}

// A table of several read blocks (the scans read it with several threads at once): the
// field search still gives its matches in physical order, deleted ones counted, and Show
// All Names still gives every visible name once, sorted.
TEST(NameScanBlocks, ScansOverManyBlocksKeepTheirOrder) {
    store::table::ResetTableLayer();
    testing_support::TempDir dir;
    std::vector<PlantRow> rows;
    Names expected;
    std::vector<std::int64_t> expectedCounts;
    Names visible;
    for (int i = 0; i < 4000; ++i) {
        char name[32];
        // 7919 and 4000 share no factor, so the 4000 numbers each occur once, in scrambled order:
        // rows 0, 1 and 2 become 00000, 03919 and 03838. Five digits throughout make text order
        // the same as number order.
        std::snprintf(name, sizeof name, "Plant %05d", (i * 7919) % 4000);
        const bool glaucous = i % 7 == 0;
        const bool deleted = i % 11 == 0;
        rows.push_back({name, "", "", glaucous ? "Leaves GLAUCOUS beneath." : "Green.", deleted});
        // A deleted match adds a count but no name. Row 0 is both glaucous and deleted, so count 1
        // comes without a name, and the first expected name is that of row 7, Plant 03433, with
        // count 2.
        if (glaucous) {
            if (!deleted) expected.push_back(name);
            expectedCounts.push_back(static_cast<std::int64_t>(expectedCounts.size()) + 1);
        }
        if (!deleted) visible.push_back(name);
    }
    std::sort(visible.begin(), visible.end());
    store::testing::WritePlantTable(dir / "MANY.DBF", rows);
    store::testing::RecordBuffer buffer{};
    ASSERT_EQ(store::OpenTableAndIndex(dir / "MANY.DBF", buffer, {}).code, 0);
    Names names;
    std::vector<std::int64_t> counts;
    // The memory hook is left empty, and the scans are expected to run to the end without it.
    const ScanHooks hooks{{}, [&](const std::string& n) { names.push_back(TrimmedRight(n)); },
                          [&](std::int64_t count) { counts.push_back(count); }};
    EXPECT_EQ(AddNamesContaining(store::kNotesField, "glaucous", hooks), ScanEnd::Complete);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(counts, expectedCounts);
    names.clear();
    EXPECT_EQ(AddAllNames(hooks), ScanEnd::Complete);
    EXPECT_EQ(names, visible);
    store::table::ResetTableLayer();
}

// The index has entries but all of them are for hidden records, which must end as a complete scan
// with no names, not as an error. The count hook is empty as well as the memory hook.
TEST(NameScanDeleted, AFileOfDeletedRecordsListsNothing) {
    store::table::ResetTableLayer();
    testing_support::TempDir dir;
    store::testing::WritePlantTable(dir / "GONE.DBF", {{"Acer", "", "", "", true}, {"Ilex", "", "", "", true}});
    store::testing::RecordBuffer buffer{};
    ASSERT_EQ(store::OpenTableAndIndex(dir / "GONE.DBF", buffer, {}).code, 0);
    std::vector<std::string> names;
    EXPECT_EQ(AddAllNames({{}, [&](const std::string& n) { names.push_back(n); }, {}}), ScanEnd::Complete);
    EXPECT_TRUE(names.empty());
    store::table::ResetTableLayer();
}

// The names are collected untrimmed, since the single-name hook hands them over padded to the full
// field width, unlike the batches.
TEST(NameScanOrder, AllNamesComeInTheOrderOfTheirStoredBytesAtFullWidth) {
    store::table::ResetTableLayer();
    testing_support::TempDir dir;
    // Names that share their first 16 bytes, a name that is another's beginning, and one
    // whose next byte sorts below the blank that pads the shorter name.
    store::testing::WritePlantTable(dir / "ORDER.DBF", {{"Rhododendron ferrugineum", "", "", ""},
                                                        {"Rhododendron ferrugi", "", "", ""},
                                                        {"Rhododendron fer", "", "", ""},
                                                        {"Rhododendron fer\x01x", "", "", ""},
                                                        {"Rhododendron aur", "", "", ""},
                                                        {"Acer", "", "", ""}});
    store::testing::RecordBuffer buffer{};
    ASSERT_EQ(store::OpenTableAndIndex(dir / "ORDER.DBF", buffer, {}).code, 0);
    std::vector<std::string> names;
    EXPECT_EQ(AddAllNames({{}, [&](const std::string& n) { names.push_back(n); }, {}}), ScanEnd::Complete);
    const auto padded = [](std::string name) {
        name.resize(store::kPlantNameWidth, ' ');
        return name;
    };
    // Four names agree up to "Rhododendron fer", so byte 17 decides: 0x01 sorts before the padding
    // blank, and the blank before "r". The two that go on with "rugi" are then split by a blank
    // against "n".
    EXPECT_EQ(names, (Names{padded("Acer"), padded("Rhododendron aur"), padded("Rhododendron fer\x01x"),
                            padded("Rhododendron fer"), padded("Rhododendron ferrugi"),
                            padded("Rhododendron ferrugineum")}));
    store::table::ResetTableLayer();
}

}  // namespace
}  // namespace search
