// The record buffer: its layout and the conversions to and from the file's text.
#include <cmath>

#include "store/table/real48.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

// One field for each stored type, with N both with and without decimals, since the two take
// different forms in the buffer.
const std::vector<FieldDef> kAllTypes = {
    {"NAME", 'C', 6, 0}, {"WHEN", 'D', 8, 0}, {"PRICE", 'N', 8, 2}, {"COUNT", 'N', 4, 0},
    {"RATE", 'F', 6, 1}, {"OK", 'L', 1, 0},   {"NOTE", 'M', 10, 0},
};

TEST(RecordLayout, BufferFormsHaveTheirSizes) {
    const TableLayout layout = BuildLayout(kAllTypes);
    // In the buffer text takes its width plus one, a date 11, a number with decimals 6, a whole
    // number 4, a logical 1 and a memo 4 bytes.
    EXPECT_EQ(layout.bufferSize, 1u + 7 + 11 + 6 + 4 + 6 + 1 + 4);
    EXPECT_EQ(layout.recordLength, 1u + 6 + 8 + 8 + 4 + 6 + 1 + 10);
    // The same field has two offsets: 1 + (6 + 1) = 8 in the buffer and 1 + 6 = 7 in the file.
    // Mixing them up reads the neighbouring field.
    EXPECT_EQ(layout.fields[1].bufferOffset, 8u);
    EXPECT_EQ(layout.fields[1].fileOffset, 7u);
    EXPECT_EQ(layout.version, 0x83);  // a memo field
}

TEST(RecordLayout, ConvertsEveryTypeBothWays) {
    const TableLayout layout = BuildLayout(kAllTypes);
    const std::string stored = std::string("*") + "Acer  " + "20240131" + "  -12.50" + "  17" + "   2.5" + "T" + "         7";
    ASSERT_EQ(stored.size(), layout.recordLength);
    std::vector<std::uint8_t> buffer(layout.bufferSize);
    RecordView view(layout, buffer);
    view.FromRaw(reinterpret_cast<const std::uint8_t*>(stored.data()));
    EXPECT_TRUE(view.Deleted());
    // The flag differs between the forms: '*' in the file becomes 1 in the buffer.
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(view.FieldText(1), "Acer  ");  // full width, blanks kept
    // The text shows two digits of the year, yet ToRaw below gives back 20240131, so the buffer
    // must keep the century.
    EXPECT_EQ(view.FieldText(2), "01/31/24");
    EXPECT_EQ(view.FieldText(3), "  -12.50");
    EXPECT_EQ(view.FieldText(4), "  17");
    EXPECT_EQ(view.FieldText(5), "   2.5");
    EXPECT_EQ(view.FieldText(6), "Y");
    // Upper case says that the record refers to a memo. A cleared record shows "memo" instead.
    EXPECT_EQ(view.FieldText(7), "MEMO");
    std::vector<std::uint8_t> raw(layout.recordLength);
    view.ToRaw(raw.data());
    EXPECT_EQ(std::string(raw.begin(), raw.end()), stored);
}

TEST(RecordLayout, WritingCutsAndPadsAndNormalises) {
    const TableLayout layout = BuildLayout(kAllTypes);
    std::vector<std::uint8_t> buffer(layout.bufferSize);
    RecordView view(layout, buffer);
    view.Clear();
    EXPECT_EQ(view.FieldText(1), "      ");
    EXPECT_EQ(view.FieldText(2), "  /  /  ");
    EXPECT_EQ(view.FieldText(6), "N");
    EXPECT_EQ(view.FieldText(7), "memo");
    std::vector<std::uint8_t> raw(layout.recordLength);
    view.ToRaw(raw.data());
    EXPECT_EQ(std::string(raw.begin(), raw.end()),
              " " + std::string(6 + 8, ' ') + "    0.00" + "   0" + "   0.0" + "F" + std::string(10, ' '));

    view.SetFieldText(1, "Quercus alba");
    // With its decimals the value would be 123456789.00, 12 columns wide. The field is filled with
    // asterisks rather than cut, since a cut number would look like a valid one.
    view.SetFieldText(3, "123456789");  // does not fit 8 columns with 2 decimals
    view.SetFieldText(4, "-3");
    view.SetFieldText(6, "y");
    view.SetDeleted(true);
    view.ToRaw(raw.data());
    EXPECT_EQ(std::string(raw.begin(), raw.end()),
              "*Quercu" + std::string(8, ' ') + "********" + "  -3" + "   0.0" + "T" + std::string(10, ' '));
    // The shorter text must leave nothing of "Quercu" behind; the rest of the field is blanked.
    view.SetFieldText(1, "Ab");
    view.ToRaw(raw.data());
    EXPECT_EQ(std::string(raw.begin() + 1, raw.begin() + 7), "Ab    ");
}

// Character-only tables take the fast copy; widths around its 16-byte pieces, ending with
// fields too short for a piece, must still give every byte and touch nothing outside the
// record and the buffer (exact-size vectors, so the sanitizer build sees any overrun).
TEST(RecordLayout, CharacterOnlyRecordsLoadEveryByte) {
    // For example {50, 17, 1} splits as 3 * 16 + 2, 16 + 1 and 1. Its record has 1 + 68 = 69 bytes
    // and its buffer 1 + 51 + 18 + 2 = 72.
    const std::vector<std::vector<int>> widthSets = {
        {1},
        {15},
        {16},
        {17},
        {50, 17, 1},
        {16, 16, 16},
        {3, 254, 2, 1},
        {31, 1, 15, 14},
        {15, 15, 14},
        {32, 14},
        {10, 13},
        {14, 14, 14, 14},
        {50, 50, 15, 10, 15, 254},
    };
    for (const std::vector<int>& widths : widthSets) {
        std::vector<FieldDef> defs;
        for (int width : widths) defs.push_back({"F" + std::to_string(defs.size() + 1), 'C', width, 0});
        const TableLayout layout = BuildLayout(defs);
        // Without this flag the loop would not be testing the fast copy at all, so a false value
        // ends the test.
        ASSERT_TRUE(layout.allCharacter);
        std::vector<std::uint8_t> raw(layout.recordLength);
        // The letters repeat after 26 bytes, so a piece copied 16 bytes off shows up as different
        // letters: raw[1] is 'B' and raw[17] is 'R'.
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>('A' + i % 26);
        // An even number of fields gives a deleted record and an odd number a live one, which
        // covers both flags.
        raw[0] = widths.size() % 2 == 0 ? kDeletedFlag : kLiveFlag;
        // The 0xEE filling makes a byte that was never loaded visible in the comparison below.
        std::vector<std::uint8_t> buffer(layout.bufferSize, 0xEE);
        RecordView view(layout, buffer);
        view.FromRaw(raw.data());
        EXPECT_EQ(view.Deleted(), raw[0] == kDeletedFlag);
        std::size_t offset = 1;
        for (std::size_t f = 0; f < widths.size(); ++f) {
            const auto width = static_cast<std::size_t>(widths[f]);
            EXPECT_EQ(view.FieldText(static_cast<int>(f) + 1), std::string(raw.begin() + static_cast<long>(offset),
                                                                        raw.begin() + static_cast<long>(offset + width)))
                << "field " << f + 1 << " of " << widths.size();
            // In the file the fields follow each other without a gap, so the offset grows by the
            // bare width and not by width plus one.
            offset += width;
        }
        std::vector<std::uint8_t> back(layout.recordLength);
        view.ToRaw(back.data());
        EXPECT_EQ(back, raw);
    }
}

TEST(Real48, RoundTripsTypicalValues) {
    for (double v : {0.0, 1.0, -1.0, 0.5, 12.25, -12.5, 1234567.125, 1e-10, 3.1415926535}) {
        std::uint8_t bytes[6];
        DoubleToReal48(v, bytes);
        // The tolerance is relative, because six bytes hold fewer digits than a double. For 0.0 it
        // becomes zero, so zero must come back exactly.
        EXPECT_NEAR(Real48ToDouble(bytes), v, std::fabs(v) * 1e-11) << v;
    }
    // A round trip alone would also pass if both directions shared the same mistake, so known
    // bytes fix the format. The first byte is the exponent, 0x81 for 1.0 and 0x82 for twice that,
    // and the top bit of the last byte is the sign.
    const std::uint8_t one[6] = {0x81, 0, 0, 0, 0, 0};
    EXPECT_EQ(Real48ToDouble(one), 1.0);
    const std::uint8_t minusTwo[6] = {0x82, 0, 0, 0, 0, 0x80};
    EXPECT_EQ(Real48ToDouble(minusTwo), -2.0);
}

}  // namespace
}  // namespace store::table::testing
