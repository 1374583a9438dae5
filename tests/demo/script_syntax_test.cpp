// The demo script's line and key-token syntax.
#include <gtest/gtest.h>

#include "demo/script_syntax.h"
#include "framework/keys.h"

namespace demo {
namespace {

// The index is a character code and the value the scan code of the key that types it, so both
// cases of a letter share one value.
TEST(ScanCodeTable, TellingRows) {
    const auto& t = ScanCodeTable();
    EXPECT_EQ(t[' '], 0x39);
    EXPECT_EQ(t['1'], 0x02);
    EXPECT_EQ(t['0'], 0x0B);
    EXPECT_EQ(t['A'], 0x1E);
    EXPECT_EQ(t['a'], 0x1E);
    EXPECT_EQ(t['Z'], 0x2C);
    EXPECT_EQ(t['z'], 0x2C);
    EXPECT_EQ(t['~'], 0x29);
    // Codes 1 to 26 are Ctrl with a letter and take that letter's key: 1 has the value of 'A', 26
    // that of 'Z', and 13 that of M rather than of Enter.
    EXPECT_EQ(t[1], 0x1E);
    EXPECT_EQ(t[13], 0x32);
    EXPECT_EQ(t[26], 0x2C);
    // Codes 27 to 31 follow the keys of [, \, ], ^ and _ in the same way.
    EXPECT_EQ(t[27], 0x1A);
    EXPECT_EQ(t[28], 0x2B);
    EXPECT_EQ(t[29], 0x1B);
    EXPECT_EQ(t[30], 0x07);
    EXPECT_EQ(t[31], 0x0C);
    EXPECT_EQ(t[0], 0x79);
    // Characters without a key have scan code 0, which is why "#255" below gives 0x00FF.
    for (int c = 127; c < 256; ++c) EXPECT_EQ(t[static_cast<std::size_t>(c)], 0) << c;
}

// The key code counts only for evKeyDown; rows expecting evNothing carry a 0 that is not compared.
struct KeyCase {
    const char* line;
    std::uint16_t what;
    std::uint16_t keyCode;
};

class KeyLine : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyLine, GivesItsEvent) {
    const KeyCase& c = GetParam();
    const ScriptLine line = ParseScriptLine(c.line);
    // A token that cannot be read still gives a Key line, only with an empty event, so it is not
    // turned into a comment.
    ASSERT_EQ(line.kind, LineKind::Key);
    EXPECT_EQ(line.key.what, c.what) << c.line;
    if (c.what == evKeyDown) {
        EXPECT_EQ(line.key.keyCode, c.keyCode) << c.line;
    }
}

// A key code is the scan code in the high byte and the character in the low one: 'A' is 0x1E and
// 0x41, hence 0x1E41, and ^M is 0x32 and 0x0D, hence 0x320D. Numbers after # must fit a byte, so
// 255 passes and 256 does not. Names starting with kb ignore case and surrounding blanks but allow
// nothing after them, not even a comment.
INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyLine,
    ::testing::Values(KeyCase{"K A", evKeyDown, 0x1E41}, KeyCase{"K a", evKeyDown, 0x1E61},
                      KeyCase{"k a", evKeyDown, 0x1E61},
                      KeyCase{"K ^M", evKeyDown, 0x320D},         // not the Enter key's code
                      KeyCase{"K ^m", evKeyDown, 0x320D}, KeyCase{"K ^@", evKeyDown, 0x7900},
                      KeyCase{"K ^_", evKeyDown, 0x0C1F}, KeyCase{"K ^A", evKeyDown, 0x1E01},
                      KeyCase{"K ^AB", evKeyDown, 0x1E01},        // further characters ignored
                      KeyCase{"K kbEnter", evKeyDown, kbEnter}, KeyCase{"K KBALTX", evKeyDown, kbAltX},
                      KeyCase{"K kbaltx", evKeyDown, kbAltX}, KeyCase{"K   kbEsc   ", evKeyDown, kbEsc},
                      KeyCase{"K #65", evKeyDown, 0x1E41}, KeyCase{"K #$41", evKeyDown, 0x1E41},
                      KeyCase{"K #0", evKeyDown, 0x7900}, KeyCase{"K #255", evKeyDown, 0x00FF},
                      KeyCase{"K ^", evKeyDown, 0x075E},          // a lone caret is itself
                      KeyCase{"K #", evKeyDown, 0x0423}, KeyCase{"K K", evKeyDown, 0x254B},
                      KeyCase{"K #256", evNothing, 0}, KeyCase{"K #-1", evNothing, 0},
                      KeyCase{"K #x", evNothing, 0}, KeyCase{"K ^1", evNothing, 0},
                      KeyCase{"K kb Enter", evNothing, 0}, KeyCase{"K kbEnter ; comment", evNothing, 0},
                      KeyCase{"K kbNoSuchKey", evNothing, 0}, KeyCase{"K", evNothing, 0},
                      KeyCase{"K      ", evNothing, 0}, KeyCase{"K Enter", evNothing, 0}));

TEST(ScriptLine, CommandsAndComments) {
    EXPECT_EQ(ParseScriptLine("").kind, LineKind::Comment);
    EXPECT_EQ(ParseScriptLine("; a comment").kind, LineKind::Comment);
    EXPECT_EQ(ParseScriptLine("X 100").kind, LineKind::Comment);

    ScriptLine t = ParseScriptLine("t 500");
    EXPECT_EQ(t.kind, LineKind::SetDefaultDelay);
    EXPECT_EQ(t.number, 500);
    // An unreadable number is kept apart from 0, so the caller can tell a bad delay from a delay
    // of nothing.
    EXPECT_EQ(ParseScriptLine("T abc").number, std::nullopt);
    ScriptLine w = ParseScriptLine("W   3000  ");
    EXPECT_EQ(w.kind, LineKind::Wait);
    EXPECT_EQ(w.number, 3000);
    EXPECT_EQ(ParseScriptLine("w -20").number, -20);

    // The character after the M is dropped whatever it is, so "MHello" loses its H. Only that one
    // goes: further blanks, leading or trailing, belong to the text.
    EXPECT_EQ(ParseScriptLine("MHello").text, "ello");
    EXPECT_EQ(ParseScriptLine("M Hello").text, "Hello");
    EXPECT_EQ(ParseScriptLine("m  two blanks ").text, " two blanks ");
    EXPECT_EQ(ParseScriptLine("M").kind, LineKind::Message);
    EXPECT_EQ(ParseScriptLine("M").text, "");
}

TEST(ParseNumber, WholeOperandOnly) {
    EXPECT_EQ(ParseNumber("0"), 0);
    EXPECT_EQ(ParseNumber("+12"), 12);
    EXPECT_EQ(ParseNumber("-12"), -12);
    EXPECT_EQ(ParseNumber("$ff"), 255);
    // Hexadecimal is taken as a 32-bit pattern, so all bits set means -1, while a decimal number
    // must lie within the signed range: 2147483648 is refused.
    EXPECT_EQ(ParseNumber("$FFFFFFFF"), -1);
    EXPECT_EQ(ParseNumber("2147483647"), 2147483647);
    EXPECT_EQ(ParseNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseNumber("2147483648"), std::nullopt);
    EXPECT_EQ(ParseNumber("$100000000"), std::nullopt);
    // No part of an operand is ever accepted: a sign or $ without digits, a trailing letter or any
    // blank makes the whole of it invalid.
    for (const char* bad : {"", "+", "-", "$", "12x", "1 2", "$fg", "0x10", " 1"}) {
        EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace demo
