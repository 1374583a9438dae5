// LOCATE and CONTINUE.
#include "table_fixture.h"

namespace store::table::testing {
namespace {

class LocateTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // QTY is numbered by the fixture, so it equals the record number. Record 2 is deleted.
        MakeSmallTable("t", {"RED MAPLE", "*Big maple", "maple", "Oak", "MAPLE"});
    }
};

TEST_F(LocateTest, MatchesByOptions) {
    struct Case {
        const char* spec;
        const char* value;
        std::vector<RecordNumber> found;
    };
    // "maple  " still finds "RED MAPLE", which has just one blank after it in the 10-wide field,
    // so trailing blanks of the value do not count with CONTAINED. An empty value finds nothing
    // with CONTAINED but everything as a prefix. QTY is stored right-justified, yet "4" finds it
    // without leading blanks.
    const Case cases[] = {
        {"NAME NOCASE CONTAINED", "maple", {1, 2, 3, 5}},  // deleted records are found too
        {"name nocase contained", "maple  ", {1, 2, 3, 5}},
        {"NAME CONTAINED", "map", {2, 3}},
        {"NAME NOCASE CONTAINED", "", {}},
        {"NAME", "MAPLE", {5}},                           // prefix of the field, as stored
        {"NAME NOCASE", "map", {3, 5}},
        {"NAME", "", {1, 2, 3, 4, 5}},                   // an empty prefix matches all
        {"NAME EXACT", "MAPLE", {}},                       // compared at full width
        {"NAME EXACT", "MAPLE     ", {5}},
        {"QTY", "4", {4}},
        {"NAME NOCASE CONTAINED", "RED MAPLE and more", {}},
    };
    for (const Case& c : cases) {
        std::vector<RecordNumber> found;
        ASSERT_EQ(LOCATE(c.spec, c.value), 0) << c.spec;
        // Finding nothing more is not an error: LOCATE or CONTINUE returns 0 and dEOF() turns
        // true. The search is then over, so one more CONTINUE is refused.
        while (!dEOF()) {
            found.push_back(RecNo());
            ASSERT_EQ(CONTINUE(), 0);
        }
        EXPECT_EQ(found, c.found) << c.spec << " [" << c.value << "]";
        EXPECT_EQ(CONTINUE(), kBadArgument) << "nothing left to continue";
    }
}

TEST_F(LocateTest, AMatchIsTheCurrentRecordAndNoMatchIsTheEnd) {
    ASSERT_EQ(LOCATE("NAME NOCASE CONTAINED", "oak"), 0);
    EXPECT_EQ(RecNo(), 4);
    EXPECT_EQ(FieldText(1), "Oak       ");
    ASSERT_EQ(LOCATE("NAME NOCASE CONTAINED", "elm"), 0);
    EXPECT_TRUE(dEOF());
    // A failed search leaves a blank buffer, not the "Oak" record found before.
    EXPECT_EQ(FieldText(1), std::string(10, ' '));
    EXPECT_EQ(CONTINUE(), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "Call to CONTINUE not preceeded by call to LOCATE. [CONTINUE]");
}

TEST_F(LocateTest, BadSpecifications) {
    EXPECT_EQ(LOCATE("  ", "x"), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "No field name specified [LOCATE/COUNT/SUM]");
    // The whole specification, options included, goes into the message, while the blank one above
    // adds nothing to it.
    EXPECT_EQ(LOCATE("COLOR NOCASE", "x"), kBadArgument);
    EXPECT_EQ(ErrorMessage(), "Unrecognized field name [LOCATE/COUNT/SUM(COLOR NOCASE)]");
    ASSERT_EQ(USE("", nullptr, 0), 0);
    EXPECT_EQ(LOCATE("NAME", "x"), kNoTable);
    EXPECT_EQ(ErrorMessage(), "No database in use [LOCATE/COUNT/SUM(NAME)]");
}

}  // namespace
}  // namespace store::table::testing
