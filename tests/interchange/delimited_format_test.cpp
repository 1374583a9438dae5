// The delimited text of export and import, screen-free: the writer's exact bytes, the line
// splitter's line ends and cuts, and the value rules of the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/delimited_format.h"
#include "support/split_lines.h"

namespace interchange {
namespace {

using Lines = std::vector<std::string>;

Lines SplitLines(std::string_view bytes, std::size_t piece = 1'000'000) {
    return testing_support::SplitInPieces(kDelimitedLines, bytes, piece);
}

TEST(DelimitedLine, TrimsEachValueQuotesWhatWouldSplitItAndEndsWithCrLf) {
    const std::vector<std::string> texts = {"Acer rubrum   ", "  Red bola, tall", "Ros\"aceae", "", "x"};
    EXPECT_EQ(DelimitedLine(texts, '\t'), "Acer rubrum\t\"Red bola, tall\"\t\"Ros\"\"aceae\"\t\tx\r\n");
    EXPECT_EQ(DelimitedLine(texts, ','), "Acer rubrum,\"Red bola, tall\",\"Ros\"\"aceae\",,x\r\n");
    // The separator and a line end are quoted too; a value without any of them never is.
    EXPECT_EQ(DelimitedLine({"a\tb", "c\rd", "e\nf", "g'h"}, '\t'), "\"a\tb\"\t\"c\rd\"\t\"e\nf\"\tg'h\r\n");
    EXPECT_EQ(DelimitedLine({"Apothecary rose, \"Officinalis\""}, ','), "\"Apothecary rose, \"\"Officinalis\"\"\"\r\n");
    // Empty notes: the last separator stands directly before the line end.
    EXPECT_EQ(DelimitedLine({"Bola", "  "}, ','), "Bola,\r\n");
}

TEST(DelimitedLineSplitter, EndsLinesAtCrLfCrAndLfAlone) {
    struct Case {
        const char* bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},  // as export writes it
        {"a\nb\n", {"a", "b"}},  // written on Linux
        {"a\rb", {"a", "b"}},  // CR alone; a last line without an end
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // an empty line is a line
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\x1a", {"a"}},  // Ctrl-Z after the last line
        {"a\r\nb\x1a", {"a", "b"}},  // Ctrl-Z ending the last line
        {"", {}},
        {"a\r\n", {"a"}},  // the end after a line end gives no line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
        EXPECT_EQ(SplitLines(c.bytes, 1), c.lines) << c.bytes << " fed one byte at a time";
    }
}

TEST(DelimitedLineSplitter, CutsALongLineAndReadsTheNextNormally) {
    const std::string longLine = std::string(1000, 'a') + std::string(100, 'b');
    const Lines lines = SplitLines(longLine + "\r\nnext\r\n", 7);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1000, 'a') + std::string(24, 'b'));
    EXPECT_EQ(lines[1], "next");
}

// Every way the bytes may be cut into pieces gives the same lines: a CR LF split between
// two pieces, a long line cut across several, a Ctrl-Z in the last piece.
TEST(DelimitedLineSplitter, GivesTheSameLinesWhateverPiecesTheBytesComeIn) {
    const std::string longLine = std::string(1500, 'a');
    const std::string bytes = "one\r\ntwo\rthree\n\r\n" + longLine + "\r\nfour\r\rfive\nsix\x1a";
    const Lines expected = {"one", "two", "three", "", longLine.substr(0, 1024), "four", "", "five", "six"};
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        ASSERT_EQ(SplitLines(bytes, piece), expected) << "pieces of " << piece;
    }
}

TEST(DelimitedLineSplitter, ASinkThatSaysNoStopsTheSplitting) {
    platform::TextLineSplitter splitter(kDelimitedLines);
    Lines taken;
    const platform::TextLineSplitter::LineSink takeTwo = [&taken](std::string_view line) {
        taken.emplace_back(line);
        return taken.size() < 2;
    };
    EXPECT_FALSE(splitter.Feed("a\r\nb\r\nc\r\n", takeTwo));
    EXPECT_EQ(taken, (Lines{"a", "b"}));
}

// The first values of SplitDelimitedValues, then checks that the rest are empty.
std::vector<std::string> Values(std::string_view line, char separator, std::size_t shown) {
    const DelimitedValues all = SplitDelimitedValues(line, separator);
    for (std::size_t i = shown; i < all.size(); ++i) EXPECT_EQ(all[i], "") << "value " << i + 1 << " of " << line;
    return std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown));
}

TEST(SplitDelimitedValues, TakesPlainAndQuotedValuesAsTheyStand) {
    struct Case {
        const char* line;
        char separator;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"Bola", ',', {"Bola"}},  // only the plant name
        {"", ',', {""}},  // an empty line: all blank
        {"a,,c", ',', {"a", "", "c"}},
        {" a , b ", ',', {" a ", " b "}},  // not trimmed
        {"a,\"Red bola, tall\",c", ',', {"a", "Red bola, tall", "c"}},  // the comma stays in quotes
        {"a\t\"x, y\"\tc", '\t', {"a", "x, y", "c"}},
        {"a\tb,c", '\t', {"a", "b,c"}},  // a comma is no tab
        {"Ros\"aceae,b", ',', {"Ros\"aceae", "b"}},  // a quote inside a plain value
        {"\"Red \"\"Sunset\"\" form\",b", ',', {"Red \"Sunset\" form", "b"}},  // doubled quotes
        {"\"\",b", ',', {"", "b"}},  // an empty quoted value
        {"\"\"\"x\"\"\",b", ',', {"\"x\"", "b"}},
        {"\"open, to the end", ',', {"open, to the end"}},  // no closing quote
        {"\"ab\"c,d", ',', {"ab", "", "d"}},  // the character after the quote goes
    };
    for (const Case& c : cases) EXPECT_EQ(Values(c.line, c.separator, c.values.size()), c.values) << c.line;
}

TEST(SplitDelimitedValues, IgnoresValuesBeyondThe30thAndCutsLongOnes) {
    std::string line;
    for (int i = 1; i <= 35; ++i) line += std::to_string(i) + ",";
    const DelimitedValues values = SplitDelimitedValues(line, ',');
    EXPECT_EQ(values.front(), "1");
    EXPECT_EQ(values.back(), "30");

    const DelimitedValues cut = SplitDelimitedValues(std::string(300, 'x') + ",y", ',');
    EXPECT_EQ(cut[0], std::string(kMaxDelimitedValue, 'x'));
    EXPECT_EQ(cut[1], "y");
}

// Values split into the strings of an earlier line hold the new line's values only.
TEST(SplitDelimitedValues, ReusedValuesHoldOnlyTheNewLine) {
    DelimitedValues values;
    SplitDelimitedValues("a long first value,\"quoted \"\"x\"\"\",c,d,e", ',', values);
    SplitDelimitedValues("\"q\",b", ',', values);
    EXPECT_EQ(values, SplitDelimitedValues("\"q\",b", ','));
    EXPECT_EQ(values[0], "q");
    EXPECT_EQ(values[2], "");
    SplitDelimitedValues("", ',', values);
    EXPECT_EQ(values, DelimitedValues{});
}

TEST(DelimitedFormat, AnExportedLineReadsBackIntoTheSameValues) {
    std::vector<std::string> texts(30);
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = "value " + std::to_string(i + 1);
    texts[1] = "Red bola, tall";
    texts[29] = "";
    for (char separator : {'\t', ','}) {
        const Lines lines = SplitLines(DelimitedLine(texts, separator));
        ASSERT_EQ(lines.size(), 1u);
        const DelimitedValues values = SplitDelimitedValues(lines[0], separator);
        EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), texts);
    }
}

}  // namespace
}  // namespace interchange
