// The reads of record_access.h: records and fields by number, the deleted flag, all records
// in blocks; none of them moves the table.
#include "store/table/record_access.h"

#include <mutex>

#include "table_fixture.h"

namespace store::table::testing {
namespace {

TEST_F(TableTest, RecordReadsDoNotMoveTheTable) {
    MakeSmallTable("t", {"c", "*a", "d", "b"});
    ASSERT_EQ(GO(3), 0);
    std::string text;
    ASSERT_EQ(ReadFieldText(4, 1, &text), 0);
    EXPECT_EQ(text, "b         ");
    EXPECT_EQ(ReadFieldText(4, 3, &text), kBadArgument);
    std::vector<std::uint8_t> raw;
    ASSERT_EQ(ReadRawRecord(2, &raw), 0);
    EXPECT_EQ(raw[0], kDeletedFlag);
    EXPECT_TRUE(IsDeletedRecord(raw.data()));
    EXPECT_EQ(ReadRawRecord(5, &raw), kBadRecordPosition);
    ASSERT_NE(PeekRawRecord(1), nullptr);
    EXPECT_FALSE(IsDeletedRecord(PeekRawRecord(1)));
    EXPECT_EQ(PeekRawRecord(0), nullptr);
    std::mutex counting;
    int deleted = 0;
    const auto count = [&](RecordNumber, RecordNumber n, const std::uint8_t* raw) {
        const std::lock_guard<std::mutex> hold(counting);
        for (RecordNumber i = 0; i < n; ++i, raw += layout.recordLength) deleted += IsDeletedRecord(raw);
    };
    ASSERT_EQ(VisitRawRecords(2, count), 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(Name(), "d");
}

}  // namespace
}  // namespace store::table::testing
