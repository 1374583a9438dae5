#include "session/text.h"

#include <gtest/gtest.h>

namespace session {
namespace {

TEST(TrimText, RemovesControlsAndBlanksAtBothEnds) {
    EXPECT_EQ(TrimText("  \t Acer  \r\n"), "Acer");
    EXPECT_EQ(TrimText(std::string("\x01 a b \x20", 7)), "a b");
    EXPECT_EQ(TrimText("   "), "");
    // With a signed char these bytes are negative, so comparing them with 32 works only on
    // unsigned values.
    EXPECT_EQ(TrimText("\x82t\x82"), "\x82t\x82");  // codes above 32 stay
}

// The ends are found eight characters at a time: every place of the first and last kept
// character against the eight-character steps, among blanks, controls and codes 33, 127,
// 128 and 255, must give what one character at a time gives.
TEST(TrimText, FindsBothEndsWhereverTheyFallInTheText) {
    const auto oneByOne = [](const std::string& text) {
        std::size_t begin = 0, end = text.size();
        while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
        while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
        return text.substr(begin, end - begin);
    };
    for (const char kept : {'!', '\x7F', '\x80', '\xFF'}) {
        for (std::size_t length = 0; length <= 19; ++length) {
            for (std::size_t first = 0; first <= length; ++first) {
                for (std::size_t last = first; last <= length; ++last) {
                    std::string text(length, first % 2 == 0 ? ' ' : '\x01');
                    if (first < length) text[first] = kept;
                    if (last < length) text[last] = kept == '!' ? '\x80' : '!';
                    if (first + 1 < last) text[(first + last) / 2] = '\x20';
                    ASSERT_EQ(TrimText(text), oneByOne(text))
                        << "length " << length << ", at " << first << ", " << last;
                }
            }
        }
    }
}

// In "abc defgh ij" at width 5 the cut would fall inside "defgh", so the line ends at the blank
// before it. A word with no usable blank before it is cut at the width instead.
TEST(SplitLine, WordWrapCases) {
    const struct {
        const char* text;
        std::size_t width;
        const char* line;
        const char* rest;
    } cases[] = {
        {"short", 10, "short", ""},
        {"exactly ten", 11, "exactly ten", ""},           // exact width fits whole
        {"abcde fgh", 5, "abcde", "fgh"},                  // blank right after the width
        {"abcd efgh", 5, "abcd", "efgh"},                  // blank at the width
        {"abc defgh ij", 5, "abc", "defgh ij"},
        {"abcdefgh ij", 5, "abcde", "fgh ij"},             // first word longer than W
        {"ab    cdefgh", 4, "ab", "cdefgh"},               // run of blanks at the break
        {"ab cd   ef", 6, "ab cd", "ef"},
        {"   abcdefgh", 5, "   ab", "cdefgh"},             // only blanks before the long word
        {"abcdef   ", 5, "abcde", "f   "},
    };
    for (const auto& c : cases) {
        SplitResult r = SplitLine(c.text, c.width, false);
        EXPECT_EQ(r.line, c.line) << '"' << c.text << "\" at " << c.width;
        EXPECT_EQ(r.rest, c.rest) << '"' << c.text << "\" at " << c.width;
    }
}

// "ab cd" breaks at its blank and is then filled up to four characters; even an empty text gives a
// full line of blanks.
TEST(SplitLine, PadFillsShortLinesToTheWidth) {
    EXPECT_EQ(SplitLine("ab cd", 4, true).line, "ab  ");
    EXPECT_EQ(SplitLine("", 3, true).line, "   ");
    EXPECT_EQ(SplitLine("abcdef", 4, true).line, "abcd");
}

TEST(SplitLine, RepeatedSplittingOfNotesWithoutBlanks) {
    std::string rest(254, 'x');
    std::vector<std::size_t> lengths;
    while (!rest.empty()) {
        SplitResult r = SplitLine(rest, 66, false);
        lengths.push_back(r.line.size());
        rest = r.rest;
    }
    // 254 is three full lines of 66 and a last one of 56.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{66, 66, 66, 56}));
}

}  // namespace
}  // namespace session
