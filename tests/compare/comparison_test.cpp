// The comparison of three plants, without any screen: its rows and what differs, the cells
// wrapped into lines, the printout byte for byte, and the CSV as Python's csv module reads it.
#include "compare/comparison.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace compare {
namespace {

// Checks plant comparison through its data alone: Record builds one plant's fields, ThreePlants
// feeds three of them with Labels into MakeComparison, and each test passes the result to one
// stage. The first test inspects the rows, and the others hand the comparison to LayOut,
// PrintedComparison or ComparisonCsv. The expected strings depend on the exact sample texts, so
// changing a name, label or note means changing them too.
views::DisplayLabels Labels() {
    views::DisplayLabels labels;
    for (std::size_t n = 1; n <= labels.size(); ++n) labels[n - 1] = "FIELD " + std::to_string(n) + ": ";
    labels[0] = "PLANT NAME: ";
    labels[1] = "COMMON NAME: ";
    labels[29] = "NOTES: ";
    return labels;
}

std::vector<std::string> Record(const std::string& name, const std::string& common, const std::string& height,
                                const std::string& notes) {
    // Sized to every field, so those not set below stay empty, as field index 3 does for all
    // plants.
    std::vector<std::string> fields(store::kPlantFieldCount);
    fields[0] = name + "   ";  // as stored: blank-padded
    fields[1] = common;
    fields[2] = "Aceraceae";
    fields[4] = height;
    fields[29] = notes;
    return fields;
}

// The samples are picked for their edge cases: a shared family, a comma inside a common name, one
// note long enough to wrap and one empty.
Comparison ThreePlants() {
    return MakeComparison(
        Labels(), {Record("Acer rubrum", "Red maple", "Tall", "Bright red leaves in autumn, a fine street tree."),
                   Record("Acer saccharum", "Sugar maple, hard", "Tall", "Sweet sap."),
                   Record("Acer griseum", "Paperbark maple", "Small", "")});
}

TEST(Comparison, RowsHoldTheTrimmedValuesAndTellWhereThePlantsDiffer) {
    const Comparison c = ThreePlants();
    ASSERT_EQ(c.rows.size(), store::kPlantFieldCount);
    EXPECT_EQ(c.Plants(), 3U);
    EXPECT_EQ(c.rows[0].values, (std::vector<std::string>{"Acer rubrum", "Acer saccharum", "Acer griseum"}));
    EXPECT_TRUE(c.rows[0].differs);
    EXPECT_FALSE(c.rows[2].differs);  // the same family
    EXPECT_FALSE(c.rows[3].differs);  // all empty
    EXPECT_TRUE(c.rows[4].differs);  // Tall, Tall, Small
    EXPECT_EQ(c.rows[29].label, "NOTES: ");
}

TEST(Comparison, CellsWrapAtTheColumnWidthAndARowTakesItsLongestValue) {
    const std::vector<ComparisonLine> lines = LayOut(ThreePlants());
    // Names and common names fit one line; the notes of the first plant take three.
    ASSERT_EQ(lines.size(), store::kPlantFieldCount + 2);
    EXPECT_EQ(lines[0].label, "*PLANT NAME:       ");
    EXPECT_EQ(lines[0].cells[1], " Acer saccharum    ");
    EXPECT_EQ(lines[2].label, " FIELD 3:          ");  // no star: the same for all
    // Notes are the last row and take three lines, so with 30 fields there are 32 lines and they
    // start at index 29.
    const std::size_t notes = lines.size() - 3;
    EXPECT_EQ(lines[notes].label, "*NOTES:            ");
    // A cell is 19 wide with a blank at each side, leaving 17 for text: "Bright red leaves" fills
    // it exactly, so "in" moves down.
    EXPECT_EQ(lines[notes].cells[0], " Bright red leaves ");
    EXPECT_EQ(lines[notes + 1].cells[0], " in autumn, a fine ");
    EXPECT_EQ(lines[notes + 2].cells[0], " street tree.      ");
    EXPECT_EQ(lines[notes + 1].label, std::string(kLabelWidth, ' '));
    EXPECT_EQ(lines[notes + 1].cells[1], std::string(kColumnWidth, ' '));
    // Continuation lines keep the row's flag although their blank label shows no star.
    EXPECT_TRUE(lines[notes + 2].differs);
    for (const ComparisonLine& line : lines) {
        for (const std::string& cell : line.cells) EXPECT_EQ(cell.size(), kColumnWidth);
    }
}

TEST(Comparison, ThePrintoutIsByteForByteTheFixture) {
    const views::BorderSet borders{"+" + std::string(76, '=') + "+\r\n", "+" + std::string(76, '=') + "+",
                                   "|" + std::string(76, '-') + "|\r\n", "|"};
    Comparison four = ThreePlants();
    // Repeating the first value cannot change whether a row differs, so the flags already computed
    // stay right.
    for (ComparisonRow& row : four.rows) row.values.push_back(row.values.front());  // a fourth plant: a second block
    std::ifstream fixture(ORVA_COMPARE_FIXTURES "/four_plants.prn", std::ios::binary);
    std::stringstream expected;
    // If the fixture cannot be opened, nothing is inserted and the comparison below is against an
    // empty string.
    expected << fixture.rdbuf();
    EXPECT_EQ(PrintedComparison(four, borders), expected.str());
}

TEST(Comparison, TheCsvReadsBackThroughPythonsCsvModule) {
    const testing_support::TempDir dir;
    const std::string path = dir / "COMPARE.CSV";
    Comparison c = ThreePlants();
    c.rows[1].values[2] = "\x82rable \"papier\"";  // CP437 é and quotes
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary) << ComparisonCsv(c);
    const std::string rows = testing_support::RunCommand(
        "/usr/bin/python3 -c \"import csv, sys\n"
        "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')): print('|'.join(row))\" '" +
        path + "'");
    std::istringstream lines(rows);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Field|Acer rubrum|Acer saccharum|Acer griseum");
    std::getline(lines, line);
    // The comma and quotes survive inside one value, and the CP437 byte 82 comes back as UTF-8 C3
    // A9.
    EXPECT_EQ(line, "COMMON NAME|Red maple|Sugar maple, hard|\xC3\xA9rable \"papier\"");
    std::getline(lines, line);
    EXPECT_EQ(line, "FIELD 3|Aceraceae|Aceraceae|Aceraceae");
    int more = 0;
    while (std::getline(lines, line)) ++more;
    EXPECT_EQ(more, 27);  // fields 4 to 30
}

}  // namespace
}  // namespace compare
