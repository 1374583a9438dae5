// Records read out of physical order (as an index walk reads them) must see the file as the
// layer has written it, after it grew and after Pack replaced it, and a file cut short by
// someone else must read as a short record, never crash the program.
#include <filesystem>

#include "table_fixture.h"

namespace store::table::testing {
namespace {

constexpr std::size_t kHeader = 97;
constexpr std::size_t kRecord = 16;

class RandomReadTest : public TableTest {
protected:
    static std::string NameOf(int n) { return "n" + std::to_string(n); }

    void AppendNames(int from, int to) {
        for (int n = from; n <= to; ++n) {
            ASSERT_EQ(ClearRecord(), 0);
            View().SetFieldText(1, NameOf(n));
            ASSERT_EQ(Append(), 0) << ErrorMessage();
        }
        ASSERT_EQ(FlushDbf(), 0);
    }

    // Visits records 1..count in a scattered order (no record follows the one before it)
    // and checks each against expected(n).
    void ExpectScattered(int count, const std::function<std::string(int)>& expected) {
        for (int i = 0; i < count; ++i) {
            const int n = (i * 7) % count + 1;
            ASSERT_EQ(GO(n), 0) << ErrorMessage();
            EXPECT_EQ(Name(), expected(n)) << "record " << n;
        }
    }
};

TEST_F(RandomReadTest, SeesTheLayersOwnWritesAndTheRecordsAppendedSince) {
    MakeSmallTable("t", {});
    AppendNames(1, 40);
    ExpectScattered(40, NameOf);
    ASSERT_EQ(GO(7), 0);
    View().SetFieldText(1, "changed");
    ASSERT_EQ(Replace(), 0);
    ASSERT_EQ(GO(9), 0);
    ASSERT_EQ(DeleteRec(), 0);
    ASSERT_EQ(GO(30), 0);
    ASSERT_EQ(GO(7), 0);
    EXPECT_EQ(Name(), "changed");
    ASSERT_EQ(GO(9), 0);
    EXPECT_TRUE(Deleted());

    AppendNames(41, 100);  // the file grows well beyond what was read before
    ExpectScattered(100, [](int n) { return n == 7 ? std::string("changed") : NameOf(n); });
    AppendNames(101, 101);  // and by one record
    ASSERT_EQ(GO(5), 0);
    ASSERT_EQ(GO(101), 0);
    EXPECT_EQ(Name(), NameOf(101));
}

TEST_F(RandomReadTest, ReadsThePackedTableAfterPack) {
    MakeSmallTable("t", {});
    AppendNames(1, 40);
    for (int n = 1; n <= 40; n += 2) {
        ASSERT_EQ(GO(n), 0);
        ASSERT_EQ(DeleteRec(), 0);
    }
    ExpectScattered(40, NameOf);
    ASSERT_EQ(Pack(), 0);
    ASSERT_EQ(RecCount(), 20);
    ExpectScattered(20, [](int n) { return NameOf(2 * n); });
}

TEST_F(RandomReadTest, AFileCutShortUnderneathReadsAsAShortRecord) {
    // A small and a larger table, cut inside record 11.
    for (const int records : {40, 2000}) {
        MakeSmallTable("t", {});
        AppendNames(1, records);
        ExpectScattered(records, NameOf);
        std::filesystem::resize_file(Path("t.DBF"), kHeader + 10 * kRecord + kRecord / 2);
        for (const int n : {records, 11, records / 2}) {
            EXPECT_EQ(GO(n), kUnexpectedEnd) << records << " records, record " << n;
            EXPECT_EQ(ErrorMessage(), "File:  " + Path("t.DBF") + "  [GetDbfRecord]");
        }
        ASSERT_EQ(GO(3), 0);
        EXPECT_EQ(Name(), NameOf(3));
        ASSERT_EQ(GO(10), 0);
        EXPECT_EQ(Name(), NameOf(10));
        ResetTableLayer();
        SetErrorHalt(false);
    }
}

// A long scan reads in growing blocks; a file cut short under it is read up to its last
// whole record, and the step past that record fails as a short read, as LOCATE does.
TEST_F(RandomReadTest, AScanOfAFileCutShortStopsAtItsLastWholeRecord) {
    constexpr int kRecords = 200000;  // more than one full block of these records
    constexpr int kKept = 150000;
    MakeSmallTable("t", {});
    AppendNames(1, kRecords);
    ASSERT_EQ(GoTop(), 0);
    for (int n = 1; n < 10; ++n) ASSERT_EQ(SKIP(1), 0);
    std::filesystem::resize_file(Path("t.DBF"), kHeader + kKept * kRecord + kRecord / 2);
    int seen = 9;
    TableCode rc = 0;
    for (; rc == 0 && !dEOF(); rc = SKIP(1)) {
        ++seen;
        ASSERT_EQ(RecNo(), seen);
        ASSERT_EQ(Name(), NameOf(seen));
    }
    EXPECT_EQ(seen, kKept);
    EXPECT_EQ(rc, kUnexpectedEnd);
    EXPECT_EQ(ErrorMessage(), "File:  " + Path("t.DBF") + "  [GetDbfRecord]");
    EXPECT_EQ(LOCATE("NAME", NameOf(kRecords)), kUnexpectedEnd);
}

}  // namespace
}  // namespace store::table::testing
