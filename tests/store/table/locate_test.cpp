// LOCATE and CONTINUE.
#include <numeric>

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

// The case-blind search looks at sixteen places of a field at a time and at the rest one by
// one: the value is found at every place of a wide field, in any case and with the code
// page's accented letters, and a near miss is not.
TEST_F(TableTest, NoCaseContainedFindsTheValueAtEveryPlace) {
    const std::vector<FieldDef> fields = {{"NOTES", 'C', 60, 0}};
    const TableLayout notes = BuildLayout(fields);
    std::vector<std::uint8_t> record(notes.bufferSize);
    ASSERT_EQ(CreateDbf(Path("n"), fields), 0);
    ASSERT_EQ(USE(Path("n"), record.data(), record.size()), 0);
    const std::string word = "GlauCescens";
    std::vector<std::string> texts;
    for (std::size_t place = 0; place + word.size() <= 60; ++place) {
        texts.push_back(std::string(place, '.') + word);  // records 1 to 50
    }
    const std::vector<std::string> others = {
        std::string(10, 'g') + "glaucescenX",  // 51: first and last letters alone
        std::string(50, ' ') + "glaucescen",  // 52: cut off by the field's end
        "Apfel und caf\x82, \x84pfel",  // 53: CP437 e acute and a umlaut
        "-leaf",  // 54
    };
    texts.insert(texts.end(), others.begin(), others.end());
    for (const std::string& text : texts) {
        ASSERT_EQ(ClearRecord(), 0);
        RecordView(notes, record).SetFieldText(1, text);
        ASSERT_EQ(Append(), 0);
    }
    struct Case {
        std::string value;
        std::vector<RecordNumber> found;
    };
    std::vector<RecordNumber> everyPlace(50);
    std::iota(everyPlace.begin(), everyPlace.end(), 1);
    const Case cases[] = {
        {"glaucescens", everyPlace}, {"CAFE", {53}}, {"\x8EPFEL", {53}}, {"-LEAF", {54}}, {"f", {53, 54}},
    };
    for (const Case& c : cases) {
        std::vector<RecordNumber> found;
        for (TableCode rc = LOCATE("NOTES NOCASE CONTAINED", c.value); rc == 0 && !dEOF(); rc = CONTINUE()) {
            found.push_back(RecNo());
        }
        EXPECT_EQ(found, c.found) << c.value;
    }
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
