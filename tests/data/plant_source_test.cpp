/*
 * Checks how ParsePlantSource turns a text of "FIELDNAME: value" lines into records, and how it
 * refuses a bad text. Two tests feed it good input and look at single values by field position and
 * at the line on which a record starts. The error test runs one body over a table of bad texts and
 * compares the whole message, so a change of wording, line number or order of checks in the parser
 * shows up here. The text is passed in directly; the file name given beside it appears at the head
 * of the messages.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "mkdata/plant_source.h"

namespace mkdata {
namespace {

using store::DataKind;

TEST(PlantSourceTest, ReadsBlocksInOrderWithValuesAsGiven) {
    const std::string text =
        "# comment\n"
        "\n"
        "PLANTNAME: Acer palmatum 'Bloodgood'\n"
        "COMMONNAME: Japanese Maple\n"
        "# a comment inside a block\n"
        "ZONE: #6/-10 to   0 F\n"
        "NOTES: Note: the first colon splits: the rest is kept.\n"
        "\n"
        "PLANTNAME: Caf\xC3\xA9 shrub\n"
        "USE3: Hedge";  // no line end at the end of the file
    const ParseResult r = ParsePlantSource(text, DataKind::Landscape, "t.txt");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.records.size(), 2u);
    const SourceRecord& maple = r.records[0];
    EXPECT_EQ(maple.line, 3);
    EXPECT_EQ(maple.values[0], "Acer palmatum 'Bloodgood'");
    EXPECT_EQ(maple.values[1], "Japanese Maple");
    // A field that the block leaves out stays an empty text in its own place, so later values do
    // not move up: ZONE is still at index 18 although only two values were given before it.
    EXPECT_EQ(maple.values[2], "");
    // The run of three blanks inside the value must survive; only blanks at the ends of a value
    // are an error (trailing_blank below).
    EXPECT_EQ(maple.values[18], "#6/-10 to   0 F");
    EXPECT_EQ(maple.values[29], "Note: the first colon splits: the rest is kept.");
    EXPECT_EQ(r.records[1].line, 9);
    // The two UTF-8 bytes C3 A9 come out as the single byte 82.
    EXPECT_EQ(r.records[1].values[0], "Caf\x82 shrub");  // é in code page 437
    // The last line counts even though the text stops without a line end, and the end of the text
    // closes the record as a blank line would.
    EXPECT_EQ(r.records[1].values[28], "Hedge");
}

// The upper edge of the length check: 50 characters of name, 15 of a choice and 254 of notes are
// accepted. The error table has the other side, where a name of 51 and notes of 255 are refused.
TEST(PlantSourceTest, ValuesMayFillTheirFieldsExactly) {
    const std::string text = "HPLANTNAME: " + std::string(store::kPlantNameWidth, 'n') + "\nZONE: " +
                             std::string(store::kChoiceWidth, 'z') + "\nNOTES: " + std::string(254, 'x') + "\n";
    const ParseResult r = ParsePlantSource(text, DataKind::Herbaceous, "h.txt");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.records.at(0).values[29].size(), 254u);
}

// One row of the error table. `what` also becomes the last part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct BadSource {
    const char* what;
    DataKind kind;
    std::string text;
    std::string error;  // the whole message
};

// GoogleTest finds this function through the namespace of BadSource, so it must stay beside the
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadSource& source, std::ostream* os) { *os << source.what; }

class PlantSourceErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(PlantSourceErrorTest, StopsWithFileLineAndReason) {
    const ParseResult r = ParsePlantSource(GetParam().text, GetParam().kind, "src.txt");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_TRUE(r.records.empty());
}

const std::string kGood = "PLANTNAME: Acer rubrum\nFAMILY: Sapindaceae\n\n";

// The number in a message is that of the offending line, with two exceptions: no_name gives the
// first field line of the block (5, past the comment on 4), and no_records has no line to give.
// Field names must match in case and belong to the kind of data, while plant names are compared
// without regard to case. The separator is a colon and a blank, so "FAMILY:Aquifoliaceae" has
// none. A source with CR LF line ends is refused, since the CR counts as a control character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantSourceErrorTest,
    ::testing::Values(
        BadSource{"unknown_field", DataKind::Landscape, kGood + "PLANTNAME: Ilex\nCOLOUR: Red\n",
                  "src.txt:5: unknown field COLOUR for landscape data"},
        BadSource{"field_of_the_other_kind", DataKind::Landscape, "HPLANTNAME: Iris\n",
                  "src.txt:1: unknown field HPLANTNAME for landscape data"},
        BadSource{"field_name_in_lower_case", DataKind::Herbaceous, "hplantname: Iris\n",
                  "src.txt:1: unknown field hplantname for herbaceous data"},
        BadSource{"out_of_order", DataKind::Landscape, "PLANTNAME: Ilex\nZONE: #5/-20 to -10 F\nFAMILY: x\n",
                  "src.txt:3: field FAMILY out of order (it comes before ZONE)"},
        BadSource{"repeated", DataKind::Landscape, "PLANTNAME: Ilex\nUSE1: Hedge\nUSE1: Screen\n",
                  "src.txt:3: field USE1 given twice in one record"},
        BadSource{"name_too_long", DataKind::Landscape,
                  "PLANTNAME: " + std::string(store::kPlantNameWidth + 1, 'a') + "\n",
                  "src.txt:1: value of PLANTNAME has 51 characters, the field holds 50"},
        BadSource{"choice_too_long", DataKind::Herbaceous, "HPLANTNAME: Iris\nUSE1: Mass Planting 123\n",
                  "src.txt:2: value of USE1 has 17 characters, the field holds 15"},
        BadSource{"notes_too_long", DataKind::Landscape, "PLANTNAME: Ilex\nNOTES: " + std::string(255, 'x'),
                  "src.txt:2: value of NOTES has 255 characters, the field holds 254"},
        BadSource{"double_quote", DataKind::Landscape, "PLANTNAME: Acer 'Crimson \"King\"'\n",
                  "src.txt:1: a double quote (use single quotes)"},
        BadSource{"no_name", DataKind::Landscape, kGood + "# c\nCOMMONNAME: Holly\nFAMILY: x\n",
                  "src.txt:5: record without PLANTNAME"},
        BadSource{"no_separator", DataKind::Landscape, "PLANTNAME: Ilex\nFAMILY:Aquifoliaceae\n",
                  "src.txt:2: expected FIELDNAME: value"},
        BadSource{"empty_value", DataKind::Landscape, "PLANTNAME: Ilex\nFAMILY: \n",
                  "src.txt:2: an empty value"},
        BadSource{"trailing_blank", DataKind::Landscape, "PLANTNAME: Ilex \n",
                  "src.txt:1: a value with leading or trailing blanks"},
        BadSource{"carriage_return", DataKind::Landscape, "PLANTNAME: Ilex\r\n",
                  "src.txt:1: a control character"},
        BadSource{"not_in_code_page", DataKind::Landscape, "PLANTNAME: Ilex \xE2\x82\xAC\n",  // euro sign
                  "src.txt:1: a character that code page 437 lacks"},
        BadSource{"bad_utf8", DataKind::Landscape, "PLANTNAME: Ilex \xFF\n",
                  "src.txt:1: a character that code page 437 lacks"},
        BadSource{"name_repeated_in_other_case", DataKind::Landscape, kGood + "PLANTNAME: ACER Rubrum\n",
                  "src.txt:4: plant name ACER Rubrum repeated (first at line 1)"},
        BadSource{"no_records", DataKind::Herbaceous, "# only a comment\n\n", "src.txt: no records"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace mkdata
