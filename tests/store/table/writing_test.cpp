// Replace, DeleteRec, RecallRec, Pack and what reaches the file.
#include "platform/clock.h"
#include "platform/fault.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

using Names = std::vector<std::string>;
constexpr std::size_t kHeader = 97;
constexpr std::size_t kRecord = 16;

class WritingTest : public TableTest {
protected:
    char FlagInFile(std::size_t n) { return dir.ReadFile("t.DBF")[kHeader + (n - 1) * kRecord]; }
};

TEST_F(WritingTest, ReplaceWritesTheBufferOverTheCurrentRecord) {
    MakeSmallTable("t", {"a", "b"});
    ASSERT_EQ(GO(2), 0);
    View().SetFieldText(1, "Betula nigra and more");  // cut to the width
    ASSERT_EQ(Replace(), 0);
    EXPECT_EQ(FieldText(1), "Betula nig");
    ASSERT_EQ(FlushDbf(), 0);
    EXPECT_EQ(dir.ReadFile("t.DBF").substr(kHeader + kRecord, kRecord), " Betula nig    2");
    ASSERT_EQ(SKIP(1), 0);
    EXPECT_EQ(Replace(), kBadRecordPosition);
    EXPECT_EQ(ErrorMessage(), "Database \"" + Path("t.DBF") + "\" is at EOF. [REPLACE]");
}

// A table that cannot be opened for writing (the first open is refused as access denied,
// as for a read-only file) opens for reading; writes then fail with 5 and change nothing.
TEST_F(WritingTest, AReadOnlyTableOpensForReadingAndRefusesWrites) {
    MakeSmallTable("t", {"a", "b"});
    ASSERT_EQ(USE("", nullptr, 0), 0);
    const std::string before = dir.ReadFile("t.DBF");
    {
        platform::FaultPlan refuseWriting(1, platform::kDosAccessDenied);
        ASSERT_EQ(USE(Path("t.DBF"), buffer.data(), buffer.size()), 0) << ErrorMessage();
    }
    EXPECT_EQ(VisitedNames(), (Names{"a", "b"}));
    ASSERT_EQ(GO(1), 0);
    View().SetFieldText(1, "changed");
    EXPECT_EQ(Replace(), 5);
    EXPECT_EQ(DeleteRec(), 5);
    ASSERT_EQ(ClearRecord(), 0);
    View().SetFieldText(1, "new");
    (void)Append();  // failing now or at the flush below, it must leave the file unchanged
    EXPECT_EQ(FlushDbf(), 5);
    (void)USE("", nullptr, 0);  // closing writes out again and fails again; the file is what counts
    EXPECT_EQ(dir.ReadFile("t.DBF"), before);
}

TEST_F(WritingTest, DeletedRecordsStayInTheFileUntilPacked) {
    MakeSmallTable("t", {"a", "b", "c"});
    ASSERT_EQ(GO(2), 0);
    ASSERT_EQ(DeleteRec(), 0);
    EXPECT_TRUE(Deleted());
    EXPECT_EQ(FlagInFile(2), '*');
    SetDeleted(true);
    EXPECT_EQ(VisitedNames(), (Names{"a", "c"}));
    ASSERT_EQ(GO(2), 0);
    ASSERT_EQ(RecallRec(), 0);
    EXPECT_FALSE(Deleted());
    EXPECT_EQ(FlagInFile(2), ' ');
    ASSERT_EQ(SKIP(1), 0);
    ASSERT_EQ(SKIP(1), 0);
    ASSERT_TRUE(dEOF());
    EXPECT_EQ(DeleteRec(), 0);  // no current record: nothing happens
    EXPECT_EQ(RecCount(), 3);
}

TEST_F(WritingTest, PackKeepsTheOthersInOrder) {
    MakeSmallTable("t", {"*a", "b", "*c", "*d", "e", "f", "*g"});
    std::filesystem::permissions(Path("t.DBF"), std::filesystem::perms(0640));
    ASSERT_EQ(Pack(), 0);
    EXPECT_EQ(std::filesystem::status(Path("t.DBF")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(RecCount(), 3);
    EXPECT_EQ(RecNo(), 1);
    EXPECT_EQ(Name(), "b");
    EXPECT_EQ(VisitedNames(), (Names{"b", "e", "f"}));
    const std::string file = dir.ReadFile("t.DBF");
    EXPECT_EQ(file.size(), kHeader + 3 * kRecord + 1);
    EXPECT_EQ(file[4], 3);
    EXPECT_EQ(file.back(), 0x1A);
    EXPECT_FALSE(std::filesystem::exists(Path("t.DBF.pack")));
    ASSERT_EQ(Append(), 0);  // the reopened table takes new records
    EXPECT_EQ(RecCount(), 4);
}

TEST_F(WritingTest, PackOfOnlyDeletedRecordsLeavesTheEmptyTable) {
    MakeSmallTable("t", {"*a", "*b"});
    ASSERT_EQ(Pack(), 0);
    EXPECT_EQ(RecCount(), 0);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 0);
    EXPECT_EQ(dir.ReadFile("t.DBF").size(), kHeader + 1);
}

// Nothing to remove: no record is rewritten, but the file is still cut after the last
// record's end-of-file mark and the header restamped; an empty table likewise.
TEST_F(WritingTest, PackWithNothingDeletedCutsTheFileAndRestampsIt) {
    for (const std::vector<std::string>& names : {std::vector<std::string>{"a", "b"}, std::vector<std::string>{}}) {
        MakeSmallTable("t", names);
        ASSERT_EQ(USE("", nullptr, 0), 0);
        std::string file = dir.ReadFile("t.DBF");
        const std::string records = file.substr(kHeader, names.size() * kRecord);
        file[1] = 80;  // an old date
        file += "left over from an older, longer table";
        dir.WriteFile("t.DBF", file);
        ASSERT_EQ(USE(Path("t"), buffer.data(), buffer.size()), 0);
        ASSERT_EQ(Pack(), 0) << ErrorMessage();
        const std::string packed = dir.ReadFile("t.DBF");
        EXPECT_EQ(packed.size(), kHeader + names.size() * kRecord + 1) << names.size();
        EXPECT_EQ(packed.substr(kHeader, records.size()), records);
        EXPECT_EQ(packed.back(), 0x1A);
        EXPECT_EQ(static_cast<std::uint8_t>(packed[1]), platform::Today().year - 1900);
        EXPECT_EQ(packed[4], static_cast<char>(names.size()));
        EXPECT_EQ(RecCount(), static_cast<RecordNumber>(names.size()));
        EXPECT_EQ(VisitedNames(), names);
        ASSERT_EQ(USE("", nullptr, 0), 0);
    }
}

TEST_F(WritingTest, FlushStampsTheDateAndCountOnlyWhenChanged) {
    MakeSmallTable("t", {"a"});
    std::string file = dir.ReadFile("t.DBF");
    file[1] = 80;  // an old date
    dir.WriteFile("t.DBF", file);
    ASSERT_EQ(USE(Path("t"), buffer.data(), buffer.size()), 0);
    ASSERT_EQ(FlushDbf(), 0);
    EXPECT_EQ(dir.ReadFile("t.DBF")[1], 80);  // unchanged table: header untouched
    ASSERT_EQ(Replace(), 0);
    ASSERT_EQ(FlushDbf(), 0);
    EXPECT_EQ(static_cast<std::uint8_t>(dir.ReadFile("t.DBF")[1]), platform::Today().year - 1900);
}

TEST_F(WritingTest, WriteThroughPutsEveryAppendInTheFileAtOnce) {
    MakeSmallTable("t", {});
    SetWriteThrough(true);
    ASSERT_EQ(ClearRecord(), 0);
    View().SetFieldText(1, "now");
    ASSERT_EQ(Append(), 0);
    EXPECT_EQ(dir.ReadFile("t.DBF").substr(kHeader, 4), " now");
}

TEST_F(WritingTest, WriteThroughCommitsTheHeaderCountWithEveryAppend) {
    MakeSmallTable("t", {"a"});
    ASSERT_EQ(FlushDbf(), 0);
    SetWriteThrough(true);
    for (const char* name : {"b", "c"}) {
        ASSERT_EQ(ClearRecord(), 0);
        View().SetFieldText(1, name);
        ASSERT_EQ(Append(), 0);
    }
    // Read while the table is still open: a kill now must find both appends counted.
    const std::string file = dir.ReadFile("t.DBF");
    EXPECT_EQ(file[4], 3);
    ASSERT_EQ(file.size(), kHeader + 3 * kRecord + 1);
    EXPECT_EQ(file.substr(kHeader + 2 * kRecord, 2), " c");
    EXPECT_EQ(file.back(), 0x1A);
}

TEST_F(WritingTest, RecordsBeyondTheHeaderCountAreWrittenOverByTheNextAppend) {
    MakeSmallTable("t", {"a", "b", "c"});
    ASSERT_EQ(USE("", nullptr, 0), 0);
    std::string file = dir.ReadFile("t.DBF");
    file[4] = 2;  // the state a kill leaves: record 3 was never acknowledged
    dir.WriteFile("t.DBF", file);
    ASSERT_EQ(USE(Path("t"), buffer.data(), buffer.size()), 0);
    EXPECT_EQ(RecCount(), 2);
    SetWriteThrough(true);
    ASSERT_EQ(ClearRecord(), 0);
    View().SetFieldText(1, "d");
    ASSERT_EQ(Append(), 0);
    ASSERT_EQ(USE("", nullptr, 0), 0);
    file = dir.ReadFile("t.DBF");
    EXPECT_EQ(file[4], 3);
    ASSERT_EQ(file.size(), kHeader + 3 * kRecord + 1);
    EXPECT_EQ(file.substr(kHeader + 2 * kRecord, 2), " d");
    EXPECT_EQ(file.back(), 0x1A);
    ASSERT_EQ(USE(Path("t"), buffer.data(), buffer.size()), 0);
    EXPECT_EQ(VisitedNames(), (Names{"a", "b", "d"}));
}

TEST_F(WritingTest, BufferedAppendsAreSeenByEveryRead) {
    MakeSmallTable("t", {"a"});
    for (const char* name : {"b", "c"}) {
        ASSERT_EQ(ClearRecord(), 0);
        View().SetFieldText(1, name);
        ASSERT_EQ(Append(), 0);
    }
    EXPECT_EQ(RecNo(), 3);
    ASSERT_EQ(GO(2), 0);
    EXPECT_EQ(Name(), "b");
    EXPECT_EQ(VisitedNames(), (Names{"a", "b", "c"}));
    ASSERT_EQ(CopyFile(Path("t.DBF"), Path("copy.dbf")), 0);
    ASSERT_EQ(Select(2), 0);
    ASSERT_EQ(USE(Path("copy.dbf"), buffer.data(), buffer.size()), 0);
    EXPECT_EQ(RecCount(), 3);
}

}  // namespace
}  // namespace store::table::testing
