// Work areas, USE and its refusals, and the table-to-table operations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fault.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

using Names = std::vector<std::string>;
using WorkAreaTest = TableTest;

TEST_F(WorkAreaTest, SelectingAreas) {
    EXPECT_EQ(CurrentArea(), 1);
    MakeSmallTable("t", {"a"});
    EXPECT_EQ(Select(0), 0);
    EXPECT_EQ(CurrentArea(), 2);  // the first area without a table
    // Areas run from 1 to 33, so 34 is the first number refused, and a refused Select keeps the
    // area chosen before it.
    EXPECT_EQ(Select(33), 0);
    EXPECT_EQ(Select(34), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "Invalid workarea selected = [Select(34)]");
    EXPECT_EQ(CurrentArea(), 33);
    EXPECT_EQ(DbfName(), "");
    EXPECT_EQ(RecCount(), 0);
    // RecCount gives 0 for an empty table and for no table alike; only the error code tells them
    // apart, so it is read before another table call.
    EXPECT_EQ(ErrorCode(), kNoTable);
    EXPECT_EQ(ErrorMessage(), "No database in use [RecCount]  WorkArea = 33");
    EXPECT_EQ(GoTop(), kNoTable);
    ASSERT_EQ(Select(1), 0);
    EXPECT_EQ(DbfName(), Path("t.DBF"));
}

TEST_F(WorkAreaTest, AllAreasInUse) {
    MakeSmallTable("t", {});
    // Starts at 2 because MakeSmallTable has already filled area 1. Each area gets a file of its
    // own, since USE refuses one that is open elsewhere, while all of them share the one record
    // buffer.
    for (int i = 2; i <= kWorkAreaCount; ++i) {
        const std::string name = "t" + std::to_string(i);
        ASSERT_EQ(CreateDbf(Path(name), kSmallFields), 0);
        ASSERT_EQ(Select(i), 0);
        ASSERT_EQ(USE(Path(name), buffer.data(), buffer.size()), 0);
    }
    EXPECT_EQ(Select(0), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "No free workarea available [Select(0)]");
    EXPECT_EQ(CloseDatabases(), 0);
    EXPECT_EQ(CurrentArea(), 1);
    EXPECT_EQ(DbfName(), "");
}

TEST_F(WorkAreaTest, UseRefusals) {
    MakeSmallTable("t", {"a"});
    ASSERT_EQ(Select(2), 0);
    EXPECT_EQ(USE(Path("T.dbf"), buffer.data(), buffer.size()), kFileInUse);  // the same file, found case-blind
    EXPECT_EQ(ErrorMessage(), "File: " + Path("t.DBF") + " is already in use. [USE]");
    // A second file under another name gets past the in-use check, so that the next calls are
    // refused for their buffer and their alias instead.
    ASSERT_EQ(CopyFile(Path("t.DBF"), Path("u.dbf")), 0);
    EXPECT_EQ(USE(Path("u"), nullptr, 16), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "Buffer is NIL or size is zero, attempting to open " + Path("u.dbf") + " [USE]");
    // Table t was opened without an ALIAS clause, so the alias it holds here comes from its file
    // name.
    EXPECT_EQ(USE(Path("u ALIAS t"), buffer.data(), buffer.size()), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "Alias name \"t\" already in use. [USE]");
    EXPECT_EQ(USE(Path("missing"), buffer.data(), buffer.size()), 2);
    EXPECT_EQ(ErrorMessage(), "Failure to open " + Path("missing.DBF") + " [OpenDbf]");
    // Blanks around the name are dropped, and the refusals above have left area 2 fit to open a
    // table.
    EXPECT_EQ(USE("  " + Path("u") + "  ", buffer.data(), buffer.size()), 0);
    EXPECT_EQ(DbfName(), Path("u.dbf"));
}

// Both areas are opened on the same buffer: GoTop or SKIP in area 1 reads a record into it, and
// Append in area 2 writes those same bytes out, with no field copied in between.
TEST_F(WorkAreaTest, OneBufferCopiesARecordFromTableToTable) {
    MakeSmallTable("t", {"a", "b"});
    ASSERT_EQ(CopyStruTo(Path("copy")), 0);
    ASSERT_EQ(Select(2), 0);
    ASSERT_EQ(USE(Path("copy"), buffer.data(), buffer.size()), 0);
    ASSERT_EQ(Select(1), 0);
    TableCode rc = GoTop();
    for (; rc == 0 && !dEOF(); rc = SKIP(1)) {
        ASSERT_EQ(Select(2), 0);
        ASSERT_EQ(Append(), 0);
        // SKIP and dEOF act on the selected area, so area 1 must be selected again before the loop
        // steps; otherwise it would move through the copy.
        ASSERT_EQ(Select(1), 0);
    }
    ASSERT_EQ(rc, 0) << ErrorMessage();
    ASSERT_EQ(Select(2), 0);
    EXPECT_EQ(VisitedNames(), (Names{"a", "b"}));
}

TEST_F(WorkAreaTest, AppendFromCopiesWholeRecordsOrFieldsByName) {
    MakeSmallTable("source", {"a", "*b", "c"});
    // Differs from source in each way that matters: QTY is text instead of a number, EXTRA has no
    // counterpart, NAME is 2 wide instead of 10, and the order is changed.
    ASSERT_EQ(CreateDbf(Path("other"), {{"QTY", 'C', 5, 0}, {"EXTRA", 'L', 1, 0}, {"NAME", 'C', 2, 0}}), 0);
    ASSERT_EQ(USE("", nullptr, 0), 0);
    MakeSmallTable("same", {"x"});
    SetDeleted(true);
    ASSERT_EQ(AppendFrom(Path("source")), 0);
    EXPECT_EQ(RecCount(), 3);  // the deleted record is passed over
    // With deleted records shown again, a copied "b" would appear in the list; its absence proves
    // that it was never appended, not just hidden.
    SetDeleted(false);
    EXPECT_EQ(VisitedNames(), (Names{"x", "a", "c"}));

    // One byte for the deletion mark, then 6 for QTY, 1 for EXTRA and 3 for NAME: a character
    // field takes one byte more than its width.
    std::vector<std::uint8_t> other(1 + 6 + 1 + 3);
    ASSERT_EQ(USE(Path("other"), other.data(), other.size()), 0);
    // SetDeleted is off now, so all three source records are copied, and record 2 keeps its
    // deletion mark.
    ASSERT_EQ(AppendFrom(Path("source")), 0);
    ASSERT_EQ(RecCount(), 3);
    ASSERT_EQ(GO(2), 0);
    EXPECT_TRUE(Deleted());
    EXPECT_EQ(FieldText(1), "    2");  // the number as text
    EXPECT_EQ(FieldText(2), "N");
    EXPECT_EQ(FieldText(3), "b ");  // cut to the width
    EXPECT_EQ(AppendFrom(Path("other")), kFileInUse);
    EXPECT_EQ(ErrorMessage(), "Attempting to append file to itself. [AppendFrom(" + Path("other") + ")]");
    EXPECT_EQ(AppendFrom(Path("missing")), 2);
}

// A link or a hard link to the open table is the table itself: nothing is appended.
TEST_F(WorkAreaTest, AppendFromAnotherNameOfTheSameFileIsRefused) {
    MakeSmallTable("t", {"a", "b"});
    ASSERT_EQ(FlushDbf(), 0);  // the header counts both, so a source read through the link would have them
    ASSERT_EQ(::symlink(Path("t.DBF").c_str(), Path("soft.DBF").c_str()), 0);
    ASSERT_EQ(::link(Path("t.DBF").c_str(), Path("hard.DBF").c_str()), 0);
    // Resolving the path would unmask the soft link but not the hard one, which is an equal name
    // for the same file; the two must be compared by file identity.
    for (const char* name : {"soft", "hard"}) {
        EXPECT_EQ(AppendFrom(Path(name)), kFileInUse) << name;
        EXPECT_EQ(ErrorMessage(), "Attempting to append file to itself. [AppendFrom(" + Path(name) + ")]");
        EXPECT_EQ(RecCount(), 2) << name;
    }
}

TEST_F(WorkAreaTest, CreatingOverAnOpenTableIsRefused) {
    MakeSmallTable("t", {"a"});
    EXPECT_EQ(CopyStruTo(Path("t")), kFileInUse);
    EXPECT_EQ(CreateDbf(Path("t.DBF"), kSmallFields), kFileInUse);
    // CopyFile reports the DOS code for access denied here, where the table calls above give
    // kFileInUse.
    EXPECT_EQ(CopyFile(Path("t.DBF"), Path("t.DBF")), 5);
    EXPECT_EQ(RecCount(), 1);
}

TEST_F(WorkAreaTest, BadFieldDefinitions) {
    // A table without fields, an unknown type, zero widths, and a width of 256, one more than the
    // single length byte of a dBASE field descriptor can hold.
    const std::vector<std::vector<FieldDef>> cases = {
        {}, {{"A", 'X', 5, 0}}, {{"A", 'C', 0, 0}}, {{"A", 'N', 0, 0}}, {{"", 'C', 5, 0}}, {{"A", 'C', 256, 0}},
    };
    for (const auto& fields : cases) {
        EXPECT_EQ(CreateDbf(Path("bad"), fields), kBadFieldDefinition);
        EXPECT_EQ(ErrorMessage(), "Invalid dBASE field definition [CreateDBF]");
    }
    // The definitions are checked before the file is created, so a refusal leaves nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(Path("bad.DBF")));
}

TEST_F(WorkAreaTest, CopyFileKeepsTheDateAndTime) {
    dir.WriteFile("a.txt", std::string(200000, 'x'));
    // Access time, then modification time, both set far in the past so that a copy stamped with
    // the current time could not pass.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path("a.txt").c_str(), old, 0), 0);
    ASSERT_EQ(CopyFile(Path("a.txt"), Path("b.txt")), 0);
    EXPECT_EQ(dir.ReadFile("b.txt"), dir.ReadFile("a.txt"));
    EXPECT_EQ(std::filesystem::last_write_time(Path("b.txt")), std::filesystem::last_write_time(Path("a.txt")));
    EXPECT_EQ(CopyFile(Path("none.txt"), Path("c.txt")), 2);
    EXPECT_EQ(ErrorMessage(), "Error reading " + Path("none.txt") + " [CopyFile(" + Path("none.txt") + "," + Path("c.txt") + ")]");
}

// A copy over an older file that fails at any file operation, once or from then on, leaves
// the older file as it was; after a single failure nothing is left beside it (from then on
// the removal fails too).
TEST_F(WorkAreaTest, AFailedCopyLeavesTheOlderFileWhole) {
    dir.WriteFile("a.txt", std::string(200000, 'x'));
    for (const platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
        // No upper bound is needed: k names the operation that fails, and once k exceeds the
        // number of operations in a copy, the plan does not fire and the loop ends.
        for (std::uint64_t k = 1;; ++k) {
            SCOPED_TRACE(k);
            // Written anew each round, because a copy that succeeded despite its fault has
            // replaced the older text.
            dir.WriteFile("b.txt", "older");
            TableCode rc = 0;
            bool fired = false;
            {
                // The inner block limits the plan to the copy, so the checks and the cleaning up
                // after it run without faults; Fired has to be asked before the block ends.
                platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
                rc = CopyFile(Path("a.txt"), Path("b.txt"));
                fired = plan.Fired();
            }
            if (mode == platform::FaultMode::Once) {
                EXPECT_FALSE(std::filesystem::exists(Path("b.txt.$$$")));
            }
            // A lasting fault can leave the temporary file behind; it is removed here so that the
            // next round starts without it.
            std::filesystem::remove(Path("b.txt.$$$"));
            if (!fired) {
                EXPECT_EQ(rc, 0);
                break;
            }
            // A fault may hit a step the copy can do without, so rc can be 0 although the plan
            // fired. The file must then be the complete new one, and after an error the complete
            // old one, never a mixture.
            EXPECT_EQ(dir.ReadFile("b.txt"), rc != 0 ? "older" : dir.ReadFile("a.txt"));
        }
    }
}

}  // namespace
}  // namespace store::table::testing
