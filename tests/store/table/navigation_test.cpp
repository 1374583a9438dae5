// GoTop, GoBottom, SKIP and GO over visible records, without an index.
#include "table_fixture.h"

namespace store::table::testing {
namespace {

using Names = std::vector<std::string>;

class NavigationTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Records 2 and 4 are deleted, so with SetDeleted(true) the visible ones are 1, 3 and 5.
        MakeSmallTable("t", {"a", "*b", "c", "*d", "e"});
    }
};

TEST_F(NavigationTest, SetDeletedHidesDeletedRecordsFromTheLoop) {
    EXPECT_EQ(VisitedNames(), (Names{"a", "b", "c", "d", "e"}));
    SetDeleted(true);
    EXPECT_EQ(VisitedNames(), (Names{"a", "c", "e"}));
    ASSERT_EQ(GoBottom(), 0);
    EXPECT_EQ(Name(), "e");
    ASSERT_EQ(SKIP(-1), 0);
    EXPECT_EQ(Name(), "c");
    EXPECT_EQ(RecNo(), 3);
    // From record 3 the first step reaches 5 and the second runs past the end, which is still a
    // success.
    ASSERT_EQ(SKIP(2), 0);
    EXPECT_TRUE(dEOF());
}

TEST_F(NavigationTest, PastTheLastRecordTheBufferIsBlankAndAnotherSkipIsAnError) {
    SetDeleted(true);
    ASSERT_EQ(GoBottom(), 0);
    EXPECT_EQ(SKIP(1), 0);
    EXPECT_TRUE(dEOF());
    // Past the end the record number is the count plus one, here 5 + 1.
    EXPECT_EQ(RecNo(), 6);
    EXPECT_EQ(FieldText(1), std::string(10, ' '));
    EXPECT_EQ(SKIP(1), kBadRecordPosition);
    EXPECT_EQ(ErrorMessage(), "Database \"" + Path("t.DBF") + "\" is past EOF. [SKIP]");
    EXPECT_EQ(SKIP(-1), 0);  // back from the end onto the last visible record
    EXPECT_EQ(Name(), "e");
}

TEST_F(NavigationTest, SkippingBackPastTheFirstStaysOnTheFirstVisibleRecord) {
    SetDeleted(true);
    ASSERT_EQ(GO(3), 0);
    // One step back reaches record 1 and the other four find nothing. The area stays there with
    // the beginning flag set, and no error is returned.
    EXPECT_EQ(SKIP(-5), 0);
    EXPECT_EQ(Name(), "a");
    EXPECT_TRUE(dBOF());
    EXPECT_EQ(SKIP(-1), 0);  // at the beginning: nothing happens
    EXPECT_EQ(RecNo(), 1);
    // GO may land on a hidden record, and SKIP counts visible ones from there. Record 1 is exactly
    // one step back, so dBOF() stays false: it takes a step beyond the first record to set it.
    ASSERT_EQ(GO(2), 0);
    ASSERT_EQ(SKIP(-1), 0);
    EXPECT_EQ(Name(), "a");
    EXPECT_FALSE(dBOF());
}

TEST_F(NavigationTest, GoReadsAnyRecordAndRefusesOthers) {
    SetDeleted(true);
    EXPECT_EQ(GO(2), 0);
    EXPECT_EQ(Name(), "b");
    EXPECT_TRUE(Deleted());
    // Zero, a negative number and count plus one are all refused. A refused GO does not keep the
    // old position but leaves the area past the end.
    for (RecordNumber n : {0, -1, 6}) {
        EXPECT_EQ(GO(n), kBadRecordPosition);
        EXPECT_EQ(ErrorMessage(), "Invalid record number = " + std::to_string(n) + " Database \"" + Path("t.DBF") + "\" [GO]");
        EXPECT_TRUE(dEOF());
        EXPECT_EQ(RecNo(), 6);
    }
    EXPECT_EQ(SKIP(0), 0);  // rereading past the end gives the blank buffer
    EXPECT_EQ(FieldText(1), std::string(10, ' '));
}

TEST_F(NavigationTest, EveryRecordHiddenMeansTheEnd) {
    SetDeleted(true);
    for (RecordNumber n : {1, 3, 5}) {
        // GO reaches records by number whether or not they are visible, which is how the last
        // three get deleted here.
        ASSERT_EQ(GO(n), 0);
        ASSERT_EQ(DeleteRec(), 0);
    }
    EXPECT_EQ(GoTop(), 0);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(GoBottom(), 0);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 6);
}

TEST_F(NavigationTest, AnEmptyTable) {
    MakeSmallTable("empty", {});
    EXPECT_TRUE(dEOF());
    // An empty table reports record 0, not count plus one, although it is at its end as well.
    EXPECT_EQ(RecNo(), 0);
    EXPECT_EQ(GoTop(), 0);
    // An empty table is told apart from one that is past its end: the code is the same but the
    // message differs.
    EXPECT_EQ(SKIP(1), kBadRecordPosition);
    EXPECT_EQ(ErrorMessage(), "Database \"" + Path("empty.DBF") + "\" is empty. [SKIP]");
    EXPECT_TRUE(dBOF());
    EXPECT_EQ(GO(1), kBadRecordPosition);
    EXPECT_EQ(Replace(), kBadRecordPosition);
    EXPECT_EQ(ErrorMessage(), "Database \"" + Path("empty.DBF") + "\" is empty. [REPLACE]");
}

}  // namespace
}  // namespace store::table::testing
