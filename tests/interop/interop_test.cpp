// Tables written by the table layer, read back by an independent reader (dbfread), and a
// table written by an independent writer, read by the table layer.
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "store/table/layer_state.h"
#include "store/table/record_view.h"
#include "store/table/table.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace store::table {
namespace {

// The path goes in single quotes for the shell, so it must not contain one itself. Error output is
// part of the result, which lets a caller expect "" from a verb that prints nothing.
std::string Peer(const std::string& verb, const std::string& path) {
    return testing_support::RunCommand("/usr/bin/python3 " ORVA_INTEROP_DIR "/dbf_peer.py " + verb + " '" + path +
                                       "' 2>&1");
}

class InteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTableLayer();
        SetErrorHalt(false);
    }
    void TearDown() override { ResetTableLayer(); }
    testing_support::TempDir dir;
};

TEST_F(InteropTest, OurTablesReadBackThroughAnIndependentReader) {
    const std::vector<FieldDef> fields = {{"NAME", 'C', 20, 0}, {"HEIGHT", 'N', 6, 1}, {"COUNT", 'N', 4, 0},
                                          {"EVERGREEN", 'L', 1, 0}, {"PLANTED", 'D', 8, 0}};
    ASSERT_EQ(CreateDbf(dir / "plants", fields), 0);
    const TableLayout layout = BuildLayout(fields);
    std::vector<std::uint8_t> buffer(layout.bufferSize);
    // The view and the table layer share this buffer: SetFieldText fills it, and Append or Replace
    // writes it out. The vector must therefore not be resized while the table is open.
    RecordView view(layout, buffer);
    ASSERT_EQ(USE(dir / "plants", buffer.data(), buffer.size()), 0);
    // The rows cover conversions: "8" reads back as 8.0 in a field with one decimal, "-2.25" as
    // -2.2, a lower-case "y" as True and a blank date as None. Year 99 becomes 1999 and 24 becomes
    // 2024.
    const char* rows[][5] = {{"Acer rubrum", "12.5", "17", "N", "04/12/99"},
                             {"Betula nigra", "8", "3", "Y", "  /  /  "},
                             {"Cornus florida", "-2.25", "0", "y", "01/31/24"},
                             {"Dropped", "1", "1", "N", "  /  /  "}};
    for (const auto& row : rows) {
        ASSERT_EQ(ClearRecord(), 0);
        for (int i = 0; i < 5; ++i) view.SetFieldText(i + 1, row[i]);
        ASSERT_EQ(Append(), 0);
    }
    // GO loads record 2 into the buffer first, so Replace changes the name and keeps the other
    // fields. The new name has 21 characters and NAME holds 20, so it reads back as "Betula nigra
    // Heritag".
    ASSERT_EQ(GO(2), 0);
    view.SetFieldText(1, "Betula nigra Heritage");
    ASSERT_EQ(Replace(), 0);
    ASSERT_EQ(GO(3), 0);
    ASSERT_EQ(DeleteRec(), 0);
    ASSERT_EQ(GO(4), 0);
    ASSERT_EQ(DeleteRec(), 0);
    // CopyFile and the Python process see only what is on disk, so the writes must be flushed
    // while the table is still open.
    ASSERT_EQ(FlushDbf(), 0);
    ASSERT_EQ(CopyFile(dir / "plants.DBF", dir / "packed.dbf"), 0);
    const std::string expectedFields = "NAME:C:20:0 HEIGHT:N:6:1 COUNT:N:4:0 EVERGREEN:L:1:0 PLANTED:D:8:0\n";
    // The leading digit is the deletion mark: records 3 and 4 are marked but still in the file.
    EXPECT_EQ(Peer("read", dir / "plants.DBF"), expectedFields +
                                                    "0|Acer rubrum|12.5|17|False|1999-04-12\n"
                                                    "0|Betula nigra Heritag|8.0|3|True|None\n"
                                                    "1|Cornus florida|-2.2|0|True|2024-01-31\n"
                                                    "1|Dropped|1.0|1|False|None\n");
    // The copy is opened in another work area. It has the same layout, so the same buffer fits.
    ASSERT_EQ(Select(2), 0);
    ASSERT_EQ(USE(dir / "packed.dbf", buffer.data(), buffer.size()), 0);
    ASSERT_EQ(Pack(), 0);
    // Closing comes before the peer reads, so it sees the packed file as finished: the two marked
    // records are gone and the others keep their order.
    CloseDatabases();
    EXPECT_EQ(Peer("read", dir / "packed.dbf"), expectedFields +
                                                    "0|Acer rubrum|12.5|17|False|1999-04-12\n"
                                                    "0|Betula nigra Heritag|8.0|3|True|None\n");
}

TEST_F(InteropTest, ATableFromAnIndependentWriterIsScannedAndSearched) {
    ASSERT_EQ(Peer("write", dir / "peer.dbf"), "");
    // The size has to match what the table needs, here 32 bytes, or USE returns an error code.
    std::vector<std::uint8_t> buffer(1 + 13 + 6 + 1 + 11);
    ASSERT_EQ(USE(dir / "peer.dbf", buffer.data(), buffer.size()), 0) << ErrorMessage();
    EXPECT_EQ(RecCount(), 3);
    std::vector<std::string> seen;
    // Makes the walk pass over deleted records, so it sees two of the three that RecCount reports.
    SetDeleted(true);
    // rc lives outside the loop so that the check after it can tell a normal end of table from an
    // error.
    TableCode rc = GoTop();
    for (; rc == 0 && !dEOF(); rc = SKIP(1)) {
        seen.push_back(FieldText(1) + "|" + FieldText(2) + "|" + FieldText(3) + "|" + FieldText(4));
    }
    ASSERT_EQ(rc, 0) << ErrorMessage();
    // FieldText keeps the padding: the name fills 12 characters and the number is right-aligned in
    // 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"Acer rubrum |  12.5|N|04/12/99", "Pinus strobu|  30.0|Y|01/01/24"}));
    // LOCATE still lands on deleted record 2, which the walk above skipped under the same
    // SetDeleted(true).
    ASSERT_EQ(LOCATE("NAME NOCASE CONTAINED", "opaca"), 0);
    EXPECT_EQ(RecNo(), 2);
    EXPECT_TRUE(Deleted());
}

}  // namespace
}  // namespace store::table
