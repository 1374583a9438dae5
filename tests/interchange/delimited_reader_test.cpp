// How a text file to import reads: as code page 437 or as UTF-8, a line of field names
// skipped, whatever pieces the bytes come in.
#include "interchange/delimited_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interchange {
namespace {

struct Read {
    std::vector<DelimitedValues> records;
    std::int64_t replacedValues = 0;
};

Read ReadAll(std::string_view bytes, bool utf8, std::size_t piece = 1'000'000, char separator = ',') {
    DelimitedReader reader(separator, utf8);
    Read read;
    const RecordSink keep = [&read](const DelimitedValues& values) {
        read.records.push_back(values);
        return true;
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) EXPECT_TRUE(reader.Feed(bytes.substr(at, piece), keep));
    EXPECT_TRUE(reader.Finish(keep));
    read.replacedValues = reader.ReplacedValues();
    return read;
}

TEST(DelimitedReader, Utf8TextBecomesTheCodePageWithoutItsByteOrderMark) {
    const std::string file =
        "\xEF\xBB\xBF"
        "Acer rubrum,M\xC3\xBCller\r\n"
        "Abelia \xC3\x97 grandiflora,\xE2\x80\x9C"
        "Edward\xE2\x80\x9D,5 \xE2\x82\xAC\r\n"
        "\xC3\x89"
        "chinac\xC3\xA9"
        "e,\xE4\xB8\xAD\r\n";
    for (std::size_t piece : {file.size(), std::size_t{1}, std::size_t{3}}) {
        const Read read = ReadAll(file, true, piece);
        ASSERT_EQ(read.records.size(), 3u) << piece;
        EXPECT_EQ(read.records[0][0], "Acer rubrum");  // no mark before the name
        EXPECT_EQ(read.records[0][1], "M\x81ller");
        EXPECT_EQ(read.records[1][0], "Abelia x grandiflora");
        EXPECT_EQ(read.records[1][1], "\"Edward\"");
        EXPECT_EQ(read.records[1][2], "5 EUR");
        EXPECT_EQ(read.records[2][0],
                  "\x90"
                  "chinac\x82"
                  "e");  // the code page's own letters
        EXPECT_EQ(read.records[2][1], "?");  // no form at all
        EXPECT_EQ(read.replacedValues, 4) << piece;  // three in line 2, one in line 3
    }
}

TEST(DelimitedReader, CodePageTextStaysAsItStands) {
    const Read read = ReadAll("M\x81ller,\xEF\xBB\xBF,\xC3\xBC\r\n", false);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0][0], "M\x81ller");
    EXPECT_EQ(read.records[0][1], "\xEF\xBB\xBF");
    EXPECT_EQ(read.records[0][2], "\xC3\xBC");
    EXPECT_EQ(read.replacedValues, 0);
}

TEST(DelimitedReader, Utf8LinesAndValuesAreCutByCharactersNotBytes) {
    std::string notes;  // 254 letters of two bytes each
    for (int i = 0; i < 254; ++i) notes += "\xC3\xA9";
    std::string line = "Name";
    for (int i = 2; i < 30; ++i) line += ",v";
    line += ",\"" + notes + "\"";  // about 570 bytes, fewer than 1024 characters
    const Read read = ReadAll(line + "\r\n", true);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0][29], std::string(254, '\x82'));

    std::string wide;  // 1100 characters of two bytes: cut at 1024 characters
    for (int i = 0; i < 1100; ++i) wide += "\xC3\xA9";
    const Read cut = ReadAll(wide + "\r\nnext\r\n", true);
    ASSERT_EQ(cut.records.size(), 2u);
    EXPECT_EQ(cut.records[0][0], std::string(kMaxDelimitedValue, '\x82'));
    EXPECT_EQ(cut.records[1][0], "next");
}

TEST(DelimitedReader, ASinkThatStopsEndsTheReading) {
    DelimitedReader reader(',', false);
    std::vector<std::string> names;
    const RecordSink firstTwo = [&names](const DelimitedValues& values) {
        names.push_back(values[0]);
        return names.size() < 2;
    };
    EXPECT_FALSE(reader.Feed("a\r\nb\r\nc\r\n", firstTwo));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(DelimitedReader, AFirstLineOfFieldNamesGivesNoRecord) {
    struct Case {
        const char* bytes;
        std::vector<std::string> names;  // field 1 of each record
    };
    const Case cases[] = {
        {"PLANTNAME,COMMONNAME,FAMILY\r\nAcer,Maple\r\n", {"Acer"}},
        {"\"hplantname\"\tCOMMONNAME\r\nAster\r\n", {"Aster"}},  // quoted, any case
        {" PlantName ,x\nAcer\n", {"Acer"}},
        {"Acer\r\nPLANTNAME\r\n", {"Acer", "PLANTNAME"}},  // only the first line
        {"PLANTNAMES\r\n", {"PLANTNAMES"}},
    };
    for (const Case& c : cases) {
        for (bool utf8 : {false, true}) {
            const char separator = std::string(c.bytes).find('\t') != std::string::npos ? '\t' : ',';
            std::vector<std::string> names;
            for (const DelimitedValues& values : ReadAll(c.bytes, utf8, 1'000'000, separator).records) {
                names.push_back(values[0]);
            }
            EXPECT_EQ(names, c.names) << c.bytes << (utf8 ? " as UTF-8" : "");
        }
    }
    // With a byte-order mark before it, too; its values count no replacement.
    const Read marked = ReadAll("\xEF\xBB\xBFPLANTNAME,NOTES \xE2\x80\x93\r\nAcer\r\n", true);
    ASSERT_EQ(marked.records.size(), 1u);
    EXPECT_EQ(marked.records[0][0], "Acer");
    EXPECT_EQ(marked.replacedValues, 0);
}

// A line that holds nothing would be a record without a name, which no list shows.
TEST(DelimitedReader, LinesOfNothingButBlanksAndSeparatorsGiveNoRecord) {
    for (const bool utf8 : {false, true}) {
        for (const char separator : {',', '\t'}) {
            const std::string sep(1, separator);
            const std::string file = "\r\n" + sep + sep + "\r\n\"  \"" + sep + " \t \r\nAcer" + sep +
                                     "\xC3\xA9\r\n\r\n" + sep + "red\r\n   ";
            const Read read = ReadAll(file, utf8, 1'000'000, separator);
            ASSERT_EQ(read.records.size(), 2u) << utf8 << int{separator};
            EXPECT_EQ(read.records[0][0], "Acer");
            EXPECT_EQ(read.records[1][0], "") << "a value beyond the name makes a record";
            EXPECT_EQ(read.records[1][1], "red");
        }
    }
}

}  // namespace
}  // namespace interchange
