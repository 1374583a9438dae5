/*
 * Drives the table commands over a real table and its indexes in a temporary directory, and reads
 * the index file's bytes where it matters what has reached the disk. The fixture opens an empty
 * table, the tests add names to it, and an index is then written and opened that later commands
 * move and keep up to date. Keys from PlantKeyMaker are 16 bytes, the name in capitals followed by
 * the record number, so equal names stand in record order. The open table and the settings are
 * state shared by the whole process, which is why it is reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "index_fixture.h"
#include "store/index/index_commands.h"
#include "store/index/plant_key.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store::index::testing {
namespace {

using store::table::kBadArgument;
using store::table::kBadRecordPosition;
using store::table::kFileInUse;
using store::table::kIndexCorrupted;
using store::table::kIndexNotOpen;
using store::table::kNoTable;
using store::table::kSizeMismatch;
using testing_support::TempDir;

// A table T.DBF with a 10-character NAME field and a 4-character NOTE, open in work
// area 1 with error halting off, and its index T.IND built by Index_On.
class TableIndex : public ::testing::Test {
protected:
    // Error halting is turned off so that a refused command hands its code and message back to the
    // test. CreateDbf only makes the file; USE opens it with the fixture's buffer.
    void SetUp() override {
        store::table::ResetTableLayer();
        store::table::SetErrorHalt(false);
        ASSERT_EQ(store::table::CreateDbf(dir / "T.DBF", {{"NAME", 'C', 10, 0}, {"NOTE", 'C', 4, 0}}), 0);
        ASSERT_EQ(store::table::USE(dir / "T.DBF", buffer.data(), buffer.size()), 0);
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    // Record numbers follow the order of the names, on from those already in the table.
    // ClearRecord comes first so that NOTE does not depend on what the record held before. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void AppendNames(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_EQ(store::table::ClearRecord(), 0);
            store::table::CurrentRecord().SetFieldText(1, name);
            ASSERT_EQ(store::table::Append(), 0) << store::table::ErrorMessage();
        }
    }
    void BuildAndOpen(const std::string& options = "") {
        ASSERT_EQ(Index_On(PlantKeyMaker(), dir / "T.IND" + options), 0) << store::table::ErrorMessage();
        ASSERT_EQ(SET_INDEX_TO(PlantKeyMaker(), dir / "T.IND" + options + " NOCACHE", 1), 0) << store::table::ErrorMessage();
    }
    std::string Name() { return TrimRight(store::table::FieldText(1)); }
    static std::string TrimRight(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // Names in walk order by GoTop and SKIP(1).
    std::vector<std::string> Walk() {
        std::vector<std::string> names;
        EXPECT_EQ(store::table::GoTop(), 0) << store::table::ErrorMessage();
        // The guard ends the loop after 1000 names should SKIP never reach the end. The record
        // number put after each name tells equal names apart.
        for (int guard = 0; !store::table::dEOF() && guard < 1000; ++guard) {
            names.push_back(Name() + std::to_string(store::table::RecNo()));
            EXPECT_EQ(store::table::SKIP(1), 0) << store::table::ErrorMessage();
        }
        return names;
    }

    TempDir dir;
    // One byte for the deletion flag and, for each field, its width plus one. The record in the
    // file takes 15 bytes, without the two extra ones.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(1 + 11 + 5);
};

TEST_F(TableIndex, TableWalksInNameOrderAndPassesOverDeletedRecords) {
    AppendNames({"oak", "Ash", "maple", "ash", "birch"});
    BuildAndOpen();
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Ash2", "ash4", "birch5", "maple3", "oak1"}));
    ASSERT_EQ(store::table::GO(4), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    store::table::SetDeleted(true);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Ash2", "birch5", "maple3", "oak1"}));
    ASSERT_EQ(store::table::GoBottom(), 0);
    EXPECT_EQ(Name(), "oak");
    ASSERT_EQ(store::table::SKIP(-1), 0);
    EXPECT_EQ(Name(), "maple");
    ASSERT_EQ(store::table::GO(2), 0);  // GO positions the index: SKIP goes on from there
    ASSERT_EQ(store::table::SKIP(1), 0);
    // Record 4 follows record 2 in the index but is deleted, so the step ends on birch.
    EXPECT_EQ(store::table::RecNo(), 5);
}

TEST_F(TableIndex, BuildAndOpenWritesTheIndexAndStandsOnTheFirstVisibleRecord) {
    AppendNames({"oak", "Ash", "maple"});
    ASSERT_EQ(store::table::GO(2), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    store::table::SetDeleted(true);
    // Named in full because the fixture's own BuildAndOpen hides this one. With ash deleted and
    // the order descending, the first visible record is oak.
    ASSERT_EQ(store::index::BuildAndOpen(PlantKeyMaker(), dir / "T.IND DESCENDING", 1), 0) << store::table::ErrorMessage();
    EXPECT_EQ(Name(), "oak");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"oak1", "maple3"}));
    // The same file as the open one except for the case of its letters. Names are compared without
    // regard to case, so an index in use is not built over.
    EXPECT_EQ(store::index::BuildAndOpen(PlantKeyMaker(), dir / "t.ind", 1), kFileInUse);
    EXPECT_EQ(store::index::BuildAndOpen(nullptr, dir / "U.IND", 2), kBadArgument);
    // The file it wrote passes the full checks of an ordinary open.
    ASSERT_EQ(SET_INDEX_TO(PlantKeyMaker(), dir / "T.IND DESCENDING", 1), 0) << store::table::ErrorMessage();
    EXPECT_EQ(Walk(), (std::vector<std::string>{"oak1", "maple3"}));
}

TEST_F(TableIndex, FindLandsOnTheFirstVisibleMatch) {
    AppendNames({"acer rubra", "abies", "acer alba", "acer nigra", "betula"});
    BuildAndOpen();
    store::table::SetDeleted(true);
    // In key order the records are 2, 3, 4, 1, 5. A text matches a key that begins with it, so
    // ACER has three matches and record 3 is the first.
    ASSERT_EQ(FIND("ACER"), 0);
    EXPECT_TRUE(Found());
    EXPECT_EQ(store::table::RecNo(), 3);
    ASSERT_EQ(store::table::SKIP(1), 0);
    EXPECT_EQ(store::table::RecNo(), 4);

    ASSERT_EQ(store::table::GO(3), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    ASSERT_EQ(FIND("ACER"), 0);  // a deleted first match is passed over
    EXPECT_TRUE(Found());
    EXPECT_EQ(store::table::RecNo(), 4);
    // The next key, ACER NIGRA, does not begin with ACER A, so the search ends as a miss: past the
    // end, with a blank record.
    ASSERT_EQ(FIND("ACER A"), 0);  // its only match is deleted
    EXPECT_FALSE(Found());
    EXPECT_TRUE(store::table::dEOF());
    EXPECT_EQ(Name(), "");

    ASSERT_EQ(FIND("CARYA"), 0);
    EXPECT_FALSE(Found());
    EXPECT_TRUE(store::table::dEOF());
    ASSERT_EQ(store::table::GO(2), 0);
    ASSERT_EQ(FIND(""), 0);  // finds nothing and moves nothing
    EXPECT_FALSE(Found());
    EXPECT_EQ(store::table::RecNo(), 2);
}

TEST_F(TableIndex, FindRecordTellsWhatFindWouldFindWithoutMoving) {
    AppendNames({"acer rubra", "abies", "acer alba", "acer nigra", "betula"});
    // Starts at a number that is not a result here, so the 0 below shows that a refused call also
    // sets it.
    store::table::RecordNumber record = 7;
    EXPECT_EQ(FindRecord("ACER", &record), kIndexNotOpen);
    EXPECT_EQ(record, 0);
    BuildAndOpen();
    store::table::SetDeleted(true);
    ASSERT_EQ(store::table::GO(3), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    ASSERT_EQ(FIND("ABIES"), 0);
    ASSERT_EQ(FindRecord("ACER", &record), 0);  // the deleted first match is passed over
    EXPECT_EQ(record, 4);
    ASSERT_EQ(FindRecord("CARYA", &record), 0);
    EXPECT_EQ(record, 0);
    ASSERT_EQ(FindRecord("", &record), 0);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(store::table::RecNo(), 2);
    EXPECT_EQ(Name(), "abies");
    EXPECT_TRUE(Found());
    ASSERT_EQ(store::table::SKIP(1), 0);  // the index still stands on abies
    EXPECT_EQ(store::table::RecNo(), 4);
    store::table::SetDeleted(false);
    ASSERT_EQ(FindRecord("ACER A", &record), 0);
    EXPECT_EQ(record, 3);
}

// FindRecords gives for each text what FindRecord without the record check gives (deleted
// records not passed over, hidden or not), in an index of plain, sound-coded and
// complemented keys, and leaves the table where it stood.
TEST_F(TableIndex, FindRecordsGivesWhatFindRecordGivesForEachText) {
    AppendNames({"acer rubra", "abies", "acer alba", "acer nigra", "betula", "acer alba", "zelkova", "007"});
    const std::vector<std::string_view> texts = {"ACER", "ACER ALBA", "ABIES", "A", "ZELKOVA", "CARYA", "",
                                                 "ACER ALBA X", "ACER RUBRA AND MORE", "BETULA"};
    const auto textOf = [&texts](std::size_t i) { return std::string(texts[i]); };
    // -1 is neither a record nor the 0 of a miss, so an entry left unwritten would show.
    std::vector<store::table::RecordNumber> records(texts.size(), -1);
    EXPECT_EQ(FindRecords(textOf, records), kIndexNotOpen);
    EXPECT_EQ(store::table::ErrorMessage(), "Index not open. while searching for \"ACER\" in " +
                                                store::table::DbfName() + " [FindRecord]");
    // Record 3 is the first of two named acer alba, the other being 6, so passing over it would
    // give a different answer.
    ASSERT_EQ(store::table::GO(3), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    for (const std::string spec : {"P.IND", "S.IND SOUNDEX", "D.IND DESCENDING"}) {
        SCOPED_TRACE(spec);
        ASSERT_EQ(store::index::BuildAndOpen(PlantKeyMaker(), dir / spec, 1), 0) << store::table::ErrorMessage();
        for (const bool hidden : {true, false}) {
            store::table::SetDeleted(hidden);
            ASSERT_EQ(store::table::GO(2), 0);
            ASSERT_EQ(FindRecords(textOf, records), 0) << store::table::ErrorMessage();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                store::table::RecordNumber one = -1;
                ASSERT_EQ(FindRecord(texts[i], &one, RecordCheck::None), 0);
                EXPECT_EQ(records[i], one) << texts[i];
            }
            EXPECT_EQ(store::table::RecNo(), 2);
        }
        // The comparison above would also hold if both calls passed over record 3, so the plain
        // index gets a fixed answer as well. At this point records holds the run with deleted
        // records in view.
        if (spec == "P.IND") {
            EXPECT_EQ(records[1], 3) << "the deleted first match";
        }
    }
}

TEST_F(TableIndex, KeyAfterCurrentReadsTheNextEntryWithoutMoving) {
    AppendNames({"oak", "ash", "elm", "fir"});
    std::string key;
    // Starts as Key so that the check below sees the call write its answer. Not being able to tell
    // is no error: the code is still 0.
    KeyAfter after = KeyAfter::Key;
    EXPECT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::CannotTell) << "no index";
    BuildAndOpen();
    store::table::SetDeleted(true);
    ASSERT_EQ(FIND("ASH"), 0);
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::Key);
    EXPECT_EQ(key, PlantKey("elm       ", 3));
    EXPECT_EQ(store::table::RecNo(), 2);
    EXPECT_TRUE(Found());
    ASSERT_EQ(store::table::SKIP(1), 0);  // the index did not move either
    EXPECT_EQ(store::table::RecNo(), 3);

    // A deleted record's entry is given as it is; SKIP passes over it to a later key.
    ASSERT_EQ(store::table::DeleteRec(), 0);
    ASSERT_EQ(store::table::GO(2), 0);
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(key, PlantKey("elm       ", 3));
    ASSERT_EQ(store::table::SKIP(1), 0);
    EXPECT_EQ(store::table::RecNo(), 4);

    ASSERT_EQ(store::table::GO(1), 0);  // oak: the last key
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::Last);
    ASSERT_EQ(store::table::SKIP(1), 0);
    EXPECT_TRUE(store::table::dEOF());
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::CannotTell) << "past the end";

    // The SKIP above left the index past the end and this load does not move it, so the loaded
    // record and the index position do not belong together.
    ASSERT_EQ(store::table::LoadRecordQuietly(2), 0);  // the index stands elsewhere
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::CannotTell);
    // Descending keys are stored complemented, so the next entry is not a key in the form the key
    // maker gives, and the call does not offer it.
    ASSERT_EQ(store::index::BuildAndOpen(PlantKeyMaker(), dir / "D.IND DESCENDING", 1), 0);
    ASSERT_EQ(KeyAfterCurrent(&key, &after), 0);
    EXPECT_EQ(after, KeyAfter::CannotTell) << "stored keys are not the key maker's";
}

TEST_F(TableIndex, AppendAndReplaceKeepTheIndexInStep) {
    BuildAndOpen();
    AppendNames({"pine"});
    // Built over an empty table, the index is a header and one placeholder node. The first key
    // takes that node over, so the file does not grow.
    EXPECT_EQ(std::filesystem::file_size(dir / "T.IND"), 2 * NodeSize(16));
    AppendNames({"elm", "yew", "ash", "fir"});
    EXPECT_EQ(Walk(), (std::vector<std::string>{"ash4", "elm2", "fir5", "pine1", "yew3"}));

    ASSERT_EQ(store::table::GO(2), 0);
    // elm becomes zelkova, so its key moves from second place to last. The old key has to go and
    // the new one has to come in.
    store::table::CurrentRecord().SetFieldText(1, "zelkova");
    ASSERT_EQ(store::table::Replace(), 0) << store::table::ErrorMessage();
    ASSERT_EQ(store::table::SKIP(-1), 0);  // the index stands on the moved key
    EXPECT_EQ(Name(), "yew");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"ash4", "fir5", "pine1", "yew3", "zelkova2"}));
    ASSERT_EQ(store::table::FlushDbf(), 0);  // the commit writes out the nodes held in memory
    // Five keys and the header make six, which shows that the placeholder was reused.
    EXPECT_EQ(std::filesystem::file_size(dir / "T.IND"), 6 * NodeSize(16));

    ASSERT_EQ(store::table::USE("", nullptr, 0), 0);  // closing writes the header with the new count
    ASSERT_EQ(store::table::USE(dir / "T.DBF", buffer.data(), buffer.size()), 0);
    ASSERT_EQ(SET_INDEX_TO(PlantKeyMaker(), dir / "T.IND", 1), 0) << store::table::ErrorMessage();
    EXPECT_EQ(Name(), "ash");

    const std::string before = ReadAll(dir / "T.IND");
    ASSERT_EQ(store::table::GO(1), 0);
    store::table::CurrentRecord().SetFieldText(2, "note");
    ASSERT_EQ(store::table::Replace(), 0);  // same key: the index is not written
    // Closed before comparing, because changes held in memory might reach the file only at this
    // point.
    ASSERT_EQ(store::table::USE("", nullptr, 0), 0);
    EXPECT_EQ(ReadAll(dir / "T.IND"), before);
}

TEST_F(TableIndex, SetIndexToRefusesWithTheLayersMessages) {
    AppendNames({"oak", "ash"});
    BuildAndOpen();
    const std::string ind = dir / "T.IND";
    EXPECT_EQ(SET_INDEX_TO(PlantKeyMaker(), ind, 17), kBadArgument);
    EXPECT_EQ(store::table::ErrorMessage(), "Index Order parameter out of range [Set_Index_To(<>," + ind + ",17)]");
    EXPECT_EQ(SET_INDEX_TO(PlantKeyMaker(), dir / "NONE", 2), 2);
    EXPECT_EQ(store::table::ErrorMessage(), "Unable to open index: " + dir / "NONE.IND");
    EXPECT_EQ(SET_INDEX_TO(nullptr, ind, 2), kBadArgument);
    // One character, where the index holds 16-byte keys. The length is compared while opening,
    // before a search can use the key maker.
    const KeyMaker shortKey = [] { return std::string("X"); };
    EXPECT_EQ(SET_INDEX_TO(shortKey, ind, 1), kSizeMismatch);
    EXPECT_EQ(store::table::ErrorMessage(), "Incorrect key length returned by user defined key maker.\r\nExpected Length=  16\r\nKey= [X] " +
                                       ind + " [Set_Index_To]");
    EXPECT_EQ(FIND("OAK"), kIndexNotOpen);  // order 1 was closed by that attempt and stays empty

    ASSERT_EQ(store::table::USE("", nullptr, 0), 0);
    ASSERT_EQ(store::table::USE(dir / "T.DBF", buffer.data(), buffer.size()), 0);
    AppendNames({"elm"});  // without the index: its record count is now one short
    EXPECT_EQ(SET_INDEX_TO(PlantKeyMaker(), ind, 1), kIndexCorrupted);
    std::string bytes = ReadAll(ind);
    // Raising the count to 3 matches the table, so the open gets as far as the tree. In the next
    // call the first 16 is the key length and the second is the offset of the parent field. Node 1
    // is the root and has no parent, so a 7 there breaks the rule.
    PatchInt32(bytes, 16, 0, 13, 3);
    PatchInt32(bytes, 16, 1, 16, 7);  // and a damaged parent link
    WriteAll(ind, bytes);
    EXPECT_EQ(SET_INDEX_TO(PlantKeyMaker(), ind, 1), kIndexCorrupted);
    EXPECT_EQ(store::table::ErrorMessage(), "Index file corrupted. " + ind + " (Parent link mismatch).");
    ASSERT_EQ(store::table::USE("", nullptr, 0), 0);
    EXPECT_EQ(SET_INDEX_TO(PlantKeyMaker(), ind, 1), kNoTable);
}

TEST_F(TableIndex, IndexOnAndReindexChecksAndOptions) {
    AppendNames({"robert", "rupert", "oak", "ash"});
    EXPECT_EQ(REINDEX(), kIndexNotOpen);
    EXPECT_EQ(store::table::ErrorMessage(), "No open indexes with " + store::table::DbfName() + " [REINDEX]");
    EXPECT_EQ(Index_On(PlantKeyMaker(), "  "), kBadArgument);
    EXPECT_EQ(store::table::ErrorMessage(), "Index filename not specified. [Index_On/MakeIndex]");
    BuildAndOpen(" DESCENDING");
    EXPECT_EQ(Index_On(PlantKeyMaker(), dir / "t.ind"), kFileInUse);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"rupert2", "robert1", "oak3", "ash4"}));
    ASSERT_EQ(store::table::GO(3), 0);
    // The rebuild has to keep the descending order and leave the index usable: the walk stays the
    // same, and a search given in plain letters still lands on oak.
    ASSERT_EQ(REINDEX(), 0) << store::table::ErrorMessage();
    EXPECT_EQ(Walk(), (std::vector<std::string>{"rupert2", "robert1", "oak3", "ash4"}));
    ASSERT_EQ(FIND("OAK"), 0);
    EXPECT_TRUE(Found());
    EXPECT_EQ(store::table::RecNo(), 3);

    ASSERT_EQ(Index_On(PlantKeyMaker(), dir / "S SOUNDEX"), 0);
    ASSERT_EQ(SET_INDEX_TO(PlantKeyMaker(), dir / "S.IND SOUNDEX", 1), 0);
    ASSERT_EQ(FIND("Rupert"), 0);  // R163: both names share it; the first in key order wins
    EXPECT_TRUE(Found());
    EXPECT_EQ(store::table::RecNo(), 1);
}

TEST_F(TableIndex, PackRebuildsTheIndexWithoutTheDeletedRecords) {
    AppendNames({"oak", "ash", "elm", "fir"});
    BuildAndOpen();
    ASSERT_EQ(store::table::GO(2), 0);
    ASSERT_EQ(store::table::DeleteRec(), 0);
    ASSERT_EQ(store::table::Pack(), 0) << store::table::ErrorMessage();
    // Packing renumbers the records: elm and fir go from 3 and 4 to 2 and 3. Their keys change
    // too, since the record number is part of them, so removing ash's key alone would not be
    // enough.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"elm2", "fir3", "oak1"}));
    EXPECT_EQ(std::filesystem::file_size(dir / "T.IND"), 4 * NodeSize(16));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(store::table::GO(i), 0);
        ASSERT_EQ(store::table::DeleteRec(), 0);
    }
    ASSERT_EQ(store::table::Pack(), 0);
    // With no records left the index goes back to a header and its placeholder.
    EXPECT_EQ(std::filesystem::file_size(dir / "T.IND"), 2 * NodeSize(16));
    EXPECT_TRUE(Walk().empty());
}

TEST_F(TableIndex, GoToARecordWhoseKeyIsNotInTheIndexIsError212) {
    AppendNames({"oak", "ash"});
    bool shifted = false;
    // Gives the true keys while the index is built and checked on opening, and different ones once
    // shifted is set, which is why shifted is captured by reference. GO then makes a key starting
    // with ZAK for record 1 and looks for it in an index that holds OAK.
    const KeyMaker maker = [&] {
        std::string key = PlantKeyMaker()();
        if (shifted) key[0] = 'Z';
        return key;
    };
    const std::string ind = dir / "T.IND";
    ASSERT_EQ(Index_On(maker, ind), 0);
    ASSERT_EQ(SET_INDEX_TO(maker, ind, 1), 0);
    shifted = true;
    EXPECT_EQ(store::table::GO(1), kBadRecordPosition);
    // Three letters, seven blanks that fill the name and five before the record number make 16
    // characters with the 1.
    EXPECT_EQ(store::table::ErrorMessage(), "Key: \"ZAK" + std::string(12, ' ') + "1\" not in index: " + ind + ". [GO]");
}

TEST_F(TableIndex, WriteThroughWritesTheHeaderAfterEveryChange) {
    AppendNames({"oak"});
    store::table::SetWriteThrough(true);
    BuildAndOpen();
    AppendNames({"ash"});
    // Read while the index is still open, since with write-through the header does not wait for
    // the close. ash is record 2 and sorts before oak, so the first record changes along with the
    // count.
    const Header header = HeaderOf(ReadAll(dir / "T.IND"));
    EXPECT_EQ(header.recordCount, 2);
    EXPECT_EQ(header.firstRecord, 2);
}

// With write-through off the nodes an Append writes wait in memory, where FIND and SKIP
// find them; FlushDbf writes them to the file after the table's commit, and the header,
// counting the new records, follows at the close.
TEST_F(TableIndex, WithoutWriteThroughTheCommitWritesTheNodesAndTheCloseTheHeader) {
    AppendNames({"oak"});
    BuildAndOpen();
    const std::string ind = dir / "T.IND";
    const std::string built = ReadAll(ind);
    AppendNames({"ash", "elm"});
    ASSERT_EQ(FIND("ELM"), 0);
    EXPECT_TRUE(Found());
    EXPECT_EQ(store::table::RecNo(), 3);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"ash2", "elm3", "oak1"}));
    EXPECT_EQ(ReadAll(ind), built);

    ASSERT_EQ(store::table::FlushDbf(), 0);
    const std::string flushed = ReadAll(ind);
    ASSERT_EQ(flushed.size(), 4 * NodeSize(16));
    EXPECT_EQ(NodeAt(flushed, 16, 1).left, 2);  // ash under oak, elm under ash
    EXPECT_EQ(NodeAt(flushed, 16, 2).right, 3);
    EXPECT_EQ(NodeAt(flushed, 16, 3).record, 3);
    // Between the commit and the close the header keeps the count from the build, though three
    // keys are in the file.
    EXPECT_EQ(HeaderOf(flushed).recordCount, 1);

    ASSERT_EQ(store::table::USE("", nullptr, 0), 0);
    EXPECT_EQ(HeaderOf(ReadAll(ind)).recordCount, 3);
    ASSERT_EQ(store::table::USE(dir / "T.DBF", buffer.data(), buffer.size()), 0);
    // The open compares the header's count with the table's three records, so it passes only
    // because the close wrote the new count.
    ASSERT_EQ(SET_INDEX_TO(PlantKeyMaker(), ind + " NOCACHE", 1), 0) << store::table::ErrorMessage();
    EXPECT_EQ(Walk(), (std::vector<std::string>{"ash2", "elm3", "oak1"}));
}

// The open holds every key against its record: the program's key maker (whose keys are
// made from the raw records by several threads, the table being read in 1 MiB blocks) and
// any other key maker (record by record) refuse an index whose keys do not all belong to
// the table, wherever the record that differs lies.
TEST(TableIndexKeys, AnIndexWhoseKeysDoNotMatchTheRecordsIsRefused) {
    // 9000 records of 261 bytes are 2,349,000 bytes, and a block is 1,048,576. Records 1, 4500 and
    // 9000 therefore lie in the first, second and third block.
    constexpr int kRecords = 9000;  // 250-byte notes: about three blocks
    // These keys leave out the record number. In the swap case the index and the table then hold
    // the same set of names, and only the pairing of name with record tells them apart.
    const KeyMaker plainName = [] { return store::table::FieldText(1); };
    for (const bool programKey : {true, false}) {
        const KeyMaker& keyMaker = programKey ? PlantKeyMaker() : plainName;
        const struct {
            const char* what;
            std::vector<std::pair<int, std::string>> renamed;  // record, new name
        } cases[] = {
            {"the table as indexed", {}},
            {"the first record renamed", {{1, "ZZ"}}},
            {"a record in the middle renamed", {{4500, "ZZ"}}},
            {"the last record renamed", {{kRecords, "ZZ"}}},
            {"two names swapped between blocks", {{10, "N0008000"}, {8000, "N0000010"}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (programKey ? ", program key" : ", other key"));
            store::table::ResetTableLayer();
            store::table::SetErrorHalt(false);
            TempDir dir;
            std::vector<std::uint8_t> buffer(1 + 11 + 251);
            const std::string table = dir / "W.DBF";
            ASSERT_EQ(store::table::CreateDbf(table, {{"NAME", 'C', 10, 0}, {"NOTE", 'C', 250, 0}}), 0);
            ASSERT_EQ(store::table::USE(table, buffer.data(), buffer.size()), 0);
            for (int i = 1; i <= kRecords; ++i) {
                ASSERT_EQ(store::table::ClearRecord(), 0);
                char name[16];
                std::snprintf(name, sizeof name, "N%07d", i);
                store::table::CurrentRecord().SetFieldText(1, name);
                ASSERT_EQ(store::table::Append(), 0);
            }
            ASSERT_EQ(Index_On(keyMaker, dir / "W.IND"), 0) << store::table::ErrorMessage();
            // Closed so that the names can be changed in the file itself, where no command updates
            // the index.
            ASSERT_EQ(store::table::USE("", nullptr, 0), 0);

            std::string bytes = ReadAll(table);
            // A DBF header keeps its own length in bytes 8 and 9, low byte first, and the records
            // start right after it. The casts keep a byte above 127 from turning negative.
            const std::size_t header =
                std::size_t{static_cast<std::uint8_t>(bytes[8])} | std::size_t{static_cast<std::uint8_t>(bytes[9])} << 8;
            for (const auto& [record, name] : c.renamed) {
                // A record is a deletion flag, 10 bytes of NAME and 250 of NOTE, 261 in all.
                // Record 10 starts 9 * 261 = 2349 bytes past the header and its name one byte
                // later. The new name is filled with blanks to 10, so that the bytes after it stay
                // in place.
                bytes.replace(header + static_cast<std::size_t>(record - 1) * 261 + 1, 10, (name + "          ").substr(0, 10));
            }
            WriteAll(table, bytes);
            ASSERT_EQ(store::table::USE(table, buffer.data(), buffer.size()), 0);
            const store::table::TableCode rc = SET_INDEX_TO(keyMaker, dir / "W.IND", 1);
            if (c.renamed.empty()) {
                EXPECT_EQ(rc, 0) << store::table::ErrorMessage();
            } else {
                EXPECT_EQ(rc, kIndexCorrupted);
                EXPECT_EQ(store::table::ErrorMessage(),
                          "Index file corrupted. " + dir / "W.IND" + " (Key does not match its record).");
            }
        }
    }
    // There is no fixture here to do this, and the next test should not start with this table or
    // its settings.
    store::table::ResetTableLayer();
}

}  // namespace
}  // namespace store::index::testing
