// The bytes of the tables we write, and what USE does with tables from elsewhere.
#include <cstring>

#include "platform/clock.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

// Builds a little-endian number from n bytes, at most four, starting with the byte at the highest
// offset. Bytes 81 00 at offset 8 give 0x0081 = 129. The cast to an unsigned byte matters because
// a plain char of 0x80 or more may be negative and would then fill the upper bits with ones.
std::uint32_t Le(const std::string& s, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

using FormatTest = TableTest;

// Compares the file CreateDbf writes almost byte by byte. The definitions are deliberately not in
// stored form: a lower-case name, and a date declared 3 wide with 1 decimal, so the checks also
// show what is normalised on creation.
TEST_F(FormatTest, NewEmptyTableIsHeaderDescriptorsTerminatorAndEndByte) {
    ASSERT_EQ(CreateDbf(Path("new"), {{"name", 'C', 10, 0}, {"QTY", 'N', 5, 2}, {"WHEN", 'D', 3, 1}}), 0);
    const std::string file = dir.ReadFile("new.DBF");
    const platform::Date today = platform::Today();
    ASSERT_EQ(file.size(), 32u * 4 + 1 + 1);
    EXPECT_EQ(file[0], 0x03);
    // The year is kept in one byte as an offset from 1900. From 2028 on it exceeds 127, so the
    // comparison needs the unsigned cast.
    EXPECT_EQ(static_cast<std::uint8_t>(file[1]), today.year - 1900);
    EXPECT_EQ(file[2], today.month);
    EXPECT_EQ(file[3], today.day);
    EXPECT_EQ(Le(file, 4, 4), 0u);
    // The header length is 32 * 4 + 1 = 129: the fixed part, three descriptors and the terminator.
    // It is also the offset of the first record, where an empty table has its end byte.
    EXPECT_EQ(Le(file, 8, 2), 129u);
    // One byte for the deleted flag plus the widths, 24 in all. The date counts with 8 and not
    // with the declared 3.
    EXPECT_EQ(Le(file, 10, 2), 1u + 10 + 5 + 8);
    EXPECT_EQ(file.substr(12, 17), std::string(17, '\0'));
    EXPECT_EQ(file[29], 0x01);  // the language driver: code page 437
    EXPECT_EQ(file.substr(30, 2), std::string(2, '\0'));
    // Names are stored in upper case and filled with zeros to 11 bytes. The explicit length 11
    // keeps those zeros in the expected string, which would otherwise end at the first one.
    EXPECT_EQ(file.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(file[43], 'C');
    EXPECT_EQ(file.substr(44, 4), std::string(4, '\0'));
    EXPECT_EQ(file[48], 10);
    EXPECT_EQ(file[49], 0);
    EXPECT_EQ(file.substr(50, 14), std::string(14, '\0'));
    // Descriptors start at 32, 64 and 96. Within each one the type is at +11, the width at +16 and
    // the decimals at +17.
    EXPECT_EQ(file[64 + 16], 5);
    EXPECT_EQ(file[64 + 17], 2);  // decimals of N kept
    EXPECT_EQ(file[96 + 11], 'D');
    EXPECT_EQ(file[96 + 16], 8);  // D is always 8 wide
    EXPECT_EQ(file[96 + 17], 0);
    EXPECT_EQ(file[128], 0x0D);
    EXPECT_EQ(file[129], 0x1A);
}

// Append leaves the file size alone until FlushDbf, which writes the record over the old end byte,
// puts a new end byte behind it and brings the count in the header up to date.
TEST_F(FormatTest, AppendMovesTheEndByteOnFlush) {
    MakeSmallTable("t", {});
    const std::size_t header = 32 * 3 + 1;
    ASSERT_EQ(ClearRecord(), 0);
    View().SetFieldText(1, "Acer");
    View().SetFieldText(2, "42");
    ASSERT_EQ(Append(), 0);
    EXPECT_EQ(dir.ReadFile("t.DBF").size(), header + 1);  // not yet written out
    ASSERT_EQ(FlushDbf(), 0);
    const std::string file = dir.ReadFile("t.DBF");
    ASSERT_EQ(file.size(), header + 16 + 1);
    EXPECT_EQ(Le(file, 4, 4), 1u);
    // Flag, ten columns of text padded on the right, five columns of number padded on the left: 1
    // + 10 + 5 = 16 bytes.
    EXPECT_EQ(file.substr(header, 16), " Acer         42");
    EXPECT_EQ(file.back(), 0x1A);
}

// The caller's buffer must have the size the fields need in memory: 1 for the flag, 10 + 1 for the
// text and 4 for the whole number make 16. One byte less is refused, and no table is in use
// afterwards.
TEST_F(FormatTest, RecordBufferSizeMustMatchTheFields) {
    MakeSmallTable("t", {"a"});
    std::vector<std::uint8_t> small(kSmallBuffer - 1);
    EXPECT_EQ(USE(Path("t"), small.data(), small.size()), kSizeMismatch);
    EXPECT_EQ(ErrorMessage(), "Database record/buffer size mismatch: " + Path("t.DBF") +
                                  " [USE]\n\rRecord Size=16, Buffer Size=15");
    EXPECT_EQ(DbfName(), "");
}

// A valid two-record table made byte by byte, then damaged in one way per case.
std::string ValidTable() {
    std::string head(32, '\0');
    head[0] = 0x03;
    head[4] = 2;
    // 97 fits in the low byte of the 16-bit length, so byte 9 can stay zero. The cases below that
    // change only t[8] rely on this.
    head[8] = 32 * 3 + 1;
    head[10] = 1 + 4 + 3;
    auto descriptor = [](const char* name, char type, int width) {
        std::string d(32, '\0');
        // The name is copied without its terminator, since the descriptor is already filled with
        // zeros.
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        d[16] = static_cast<char>(width);
        return d;
    };
    // Each record is 8 bytes: flag, four of NAME, three of N. The second one is marked deleted.
    // With 97 bytes of header and the end byte the file has 97 + 16 + 1 = 114 bytes.
    return head + descriptor("NAME", 'C', 4) + descriptor("N", 'N', 3) + "\x0D" + " abcd  1" + "*efgh 22" + "\x1A";
}

TEST_F(FormatTest, DamagedTablesAreRefusedWithTheirCode) {
    struct Case {
        const char* what;
        void (*damage)(std::string&);
        TableCode code;
    };
    // Each case breaks one rule and keeps the others where it can. Length bytes 00 40 mean 16384,
    // far beyond 114 bytes. A length of 96 stops just before the 0x0D, and 65 puts the header's
    // last byte on the second field's name. The zero-width number also sets the record length to 1
    // + 4 + 0 = 5, so the sum still agrees and the width itself is what gets refused.
    const Case cases[] = {
        {"version byte 0x05", [](std::string& t) { t[0] = 0x05; }, kNotDbase},
        {"header length beyond the file", [](std::string& t) { t[8] = 0; t[9] = 0x40; }, kNotDbase},
        {"header shorter than a descriptor", [](std::string& t) { t[8] = 20; }, kNotDbase},
        {"header length without room for the terminator", [](std::string& t) { t[8] = 32 * 3; }, kNotDbase},
        {"header length without room for the second field", [](std::string& t) { t[8] = 32 * 2 + 1; }, kNotDbase},
        {"descriptors without 0x0D", [](std::string& t) { t[96] = 'X'; }, kNotDbase},
        {"field lengths do not add up", [](std::string& t) { t[10] = 9; }, kNotDbase},
        {"unknown field type", [](std::string& t) { t[64 + 11] = 'X'; }, kBadFieldDefinition},
        {"zero-width numeric field", [](std::string& t) { t[64 + 16] = 0; t[10] = 5; }, kBadFieldDefinition},
        {"date field of the wrong width", [](std::string& t) { t[64 + 11] = 'D'; }, kBadFieldDefinition},
        {"empty file", [](std::string& t) { t.clear(); }, kNotDbase},
        {"header cut short", [](std::string& t) { t.resize(40); }, kNotDbase},
    };
    for (const Case& c : cases) {
        std::string table = ValidTable();
        c.damage(table);
        dir.WriteFile("bad.dbf", table);
        // The buffer size 10 is right for the undamaged table, 1 + (4 + 1) + 4, so a refusal
        // cannot come from a size mismatch.
        EXPECT_EQ(USE(Path("bad.dbf"), buffer.data(), 10), c.code) << c.what;
    }
    std::string table = ValidTable();
    table[64 + 11] = 'X';
    dir.WriteFile("bad.dbf", table);
    EXPECT_EQ(USE(Path("bad.dbf"), buffer.data(), 10), kBadFieldDefinition);
    EXPECT_EQ(ErrorMessage(), "Field: N [X] in " + Path("bad.dbf") + " is not a valid field type.");
    // The table now has two faults, the bad field type and the bad version byte. The version wins,
    // so the user is told that this is no dBASE file rather than about a field.
    table[0] = 0x05;
    dir.WriteFile("bad.dbf", table);
    EXPECT_EQ(USE(Path("bad.dbf"), buffer.data(), 10), kNotDbase);
    EXPECT_EQ(ErrorMessage(), Path("bad.dbf") + " is not a dBASE database.");
}

TEST_F(FormatTest, PackDeclaresCodePage437WhereATableDeclaredNoneAndAnyByteOpens) {
    for (const std::uint8_t driver : {0x00, 0x01, 0x57}) {
        std::string table = ValidTable();
        table[29] = static_cast<char>(driver);
        dir.WriteFile("lang.dbf", table);
        ASSERT_EQ(USE(Path("lang.dbf"), buffer.data(), 1 + 5 + 4), 0) << ErrorMessage();
        EXPECT_EQ(FieldText(1), "abcd");
        ASSERT_EQ(Pack(), 0) << ErrorMessage();
        // An empty name closes the table, so the bytes are read back when the layer has finished
        // with the file.
        ASSERT_EQ(USE("", nullptr, 0), 0);
        // Only a zero byte is replaced by 0x01. A table that declared 0x57 keeps it, because Pack
        // must not relabel text whose code page is already stated.
        EXPECT_EQ(static_cast<std::uint8_t>(dir.ReadFile("lang.dbf")[29]), driver == 0 ? 0x01 : driver) << int(driver);
    }
}

TEST_F(FormatTest, APaddedHeaderIsAccepted) {
    std::string table = ValidTable();
    table[8] = 32 * 3 + 1 + 3;
    // Records must be found by the header length, now 100, and not by the terminator at 96.
    // Reading from 97 would shift each field by three bytes.
    table.insert(32 * 3 + 1, std::string(3, '\0'));  // some writers pad the header after the terminator
    dir.WriteFile("padded.dbf", table);
    ASSERT_EQ(USE(Path("padded.dbf"), buffer.data(), 1 + 5 + 4), 0) << ErrorMessage();
    ASSERT_EQ(RecCount(), 2);
    EXPECT_EQ(FieldText(1), "abcd");
    ASSERT_EQ(GO(2), 0);
    EXPECT_EQ(FieldText(1), "efgh");
}

TEST_F(FormatTest, ACountBeyondTheFileMeansTheCompleteRecordsThatAreThere) {
    const std::size_t bufferSize = 1 + 5 + 4;
    struct Case {
        const char* what;
        int count;
        std::size_t cut;  // bytes removed from the end
        RecordNumber expected;
    };
    // The expected count is the smaller of the header's count and the whole records present.
    // Behind the header are 17 bytes: 17 / 8 gives 2, with 4 bytes cut 13 / 8 gives 1, and with
    // only the end byte gone 16 / 8 still gives 2. A smaller count in the header is believed, so
    // the last case sees 1.
    const Case cases[] = {
        {"count larger than the file", 9, 0, 2},
        {"truncated last record", 2, 4, 1},
        {"no end byte", 2, 1, 2},
        {"count smaller than the file", 1, 0, 1},
    };
    for (const Case& c : cases) {
        std::string table = ValidTable();
        table[4] = static_cast<char>(c.count);
        table.resize(table.size() - c.cut);
        dir.WriteFile("cut.dbf", table);
        ASSERT_EQ(USE(Path("cut.dbf"), buffer.data(), bufferSize), 0) << c.what;
        EXPECT_EQ(RecCount(), c.expected) << c.what;
        EXPECT_EQ(GO(c.expected), 0) << c.what;
        EXPECT_EQ(ErrorCode(), 0) << c.what;
        EXPECT_EQ(SKIP(1), 0) << c.what;
        EXPECT_TRUE(dEOF()) << c.what;
    }
    ASSERT_EQ(USE("", nullptr, 0), 0);
    // The header is corrected by the next write.
    std::string table = ValidTable();
    table[4] = 9;
    dir.WriteFile("cut.dbf", table);
    ASSERT_EQ(USE(Path("cut.dbf"), buffer.data(), bufferSize), 0);
    // Replacing the current record with unchanged contents is enough of a write for the header to
    // be corrected from 9 to 2.
    ASSERT_EQ(Replace(), 0);
    ASSERT_EQ(USE("", nullptr, 0), 0);
    EXPECT_EQ(dir.ReadFile("cut.dbf")[4], 2);
}

TEST_F(FormatTest, ZeroWidthCharacterFieldsAreHarmless) {
    std::string table = ValidTable();
    table[32 + 16] = 0;  // NAME now 0 wide; the record is 1 + 0 + 3 + 4 spare bytes
    // The record length must follow the width, 1 + 0 + 3 = 4, or the table would be refused. The
    // 17 bytes of data could now hold four such records, so it is the header's count that keeps
    // RecCount at 2.
    table[10] = 4;
    dir.WriteFile("zero.dbf", table);
    ASSERT_EQ(USE(Path("zero.dbf"), buffer.data(), 1 + 1 + 4), 0);
    EXPECT_EQ(FieldText(1), "");
    EXPECT_EQ(RecCount(), 2);
    EXPECT_EQ(FieldText(2), "  0");  // "abc" seen through the new layout is no number
}

// The version byte may announce a memo file although no field is of type M. Such a table opens and
// reads like one of version 0x03.
TEST_F(FormatTest, VersionsWithMemoMarksAreRead) {
    for (std::uint8_t version : {0x83, 0x8B}) {
        std::string table = ValidTable();
        table[0] = static_cast<char>(version);
        dir.WriteFile("memo.dbf", table);
        ASSERT_EQ(USE(Path("memo.dbf"), buffer.data(), 10), 0) << int{version};
        EXPECT_EQ(FieldText(1), "abcd");
    }
}

TEST_F(FormatTest, OldLayoutIsRead) {
    // In this layout the records start at the fixed offset 521, however early the 0x0D comes; here
    // it is at 40. Descriptors are 16 bytes each from offset 8 on, with the type at +11 and the
    // width at +12.
    std::string table(521, '\0');
    table[0] = 0x02;
    table[1] = 2;  // count
    table[6] = 1 + 4 + 3;
    std::memcpy(&table[8], "NAME", 4);
    table[8 + 11] = 'C';
    table[8 + 12] = 4;
    std::memcpy(&table[24], "N", 1);
    table[24 + 11] = 'N';
    table[24 + 12] = 3;
    table[40] = 0x0D;
    table += " abcd  1*efgh 22\x1A";
    dir.WriteFile("old.dbf", table);
    ASSERT_EQ(USE(Path("old.dbf"), buffer.data(), 10), 0);
    EXPECT_EQ(FieldCount(), 2);
    EXPECT_EQ(Field(2), "N");
    EXPECT_EQ(RecCount(), 2);
    EXPECT_EQ(FieldText(1), "abcd");
    ASSERT_EQ(SKIP(1), 0);
    EXPECT_EQ(FieldText(1), "efgh");
    EXPECT_EQ(FieldText(2), " 22");
    EXPECT_TRUE(Deleted());
    // Writing keeps the old layout: the count stays a 16-bit word at offset 1.
    ASSERT_EQ(RecallRec(), 0);
    ASSERT_EQ(ClearRecord(), 0);
    ASSERT_EQ(Append(), 0);
    ASSERT_EQ(USE("", nullptr, 0), 0);
    const std::string written = dir.ReadFile("old.dbf");
    EXPECT_EQ(written[1], 3);
    EXPECT_EQ(written[2], 0);
    // The flag of record 2, which starts 8 bytes after the first: RecallRec has turned its '*'
    // back into a blank.
    EXPECT_EQ(written.substr(521 + 8, 1), " ");
    EXPECT_EQ(written.size(), 521 + 3 * 8 + 1u);
}

}  // namespace
}  // namespace store::table::testing
