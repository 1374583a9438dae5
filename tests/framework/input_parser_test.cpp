// The input parser over byte strings as xterm, tmux and the Linux console send them.
#include "framework/drivers/input_parser.h"

#include <gtest/gtest.h>

#include "framework/keys.h"

namespace {

// Feeds the parser bytes as a terminal sends them and compares the events that come out: keys,
// mouse reports and double clicks. Most tests go through ParseAll, which uses a new parser for
// each string and flushes it at the end. Tests of input split between reads, of click timing or of
// added keys hold their own parser, because its state has to last from one call of Feed to the
// next. Times are plain numbers passed to Feed, so no test waits.
struct KeyCase {
    const char* what;
    std::string bytes;
    // A key code has the scan code in the high byte and the character in the low one: 0x1E61 is
    // the A key with 'a' (0x61). A character without a key of its own has 0 in the high byte, as é
    // does with 0x0082.
    std::vector<std::uint16_t> keys;
};

std::vector<TEvent> ParseAll(const std::string& bytes, std::uint32_t now = 1000) {
    TInputParser p;
    std::vector<TEvent> out;
    p.Feed(bytes, now, out);
    // An ESC at the end stays pending, since it may begin a sequence. Flush stands for the delay
    // running out and turns it into kbEsc; without it the lone ESC case would give no event.
    p.Flush(out);
    return out;
}

TEST(InputParser, KeysFromTerminalSequences) {
    // Some literals are split or use \033 because a hex escape takes in every hex digit after it:
    // "\x1bD" would be one escape, while an octal one ends after three digits. One character can
    // give several keys, as the euro sign gives E, U and R. Inside a bracketed paste ESC is
    // dropped and a carriage return becomes a blank, so the bytes of F1 arrive as the letters O
    // and P.
    const std::vector<KeyCase> cases = {
        {"letter", "a", {0x1E61}},
        {"capital and digit", "A1", {0x1E41, 0x0231}},
        {"enter, tab, backspace", "\r\t\x7f", {kbEnter, kbTab, kbBack}},
        {"backspace sent as ^H", "\x08", {kbBack}},
        {"lone esc after the delay", "\x1b", {kbEsc}},
        {"ctrl-a", "\x01", {0x1E01}},
        {"alt-x as esc x", "\x1bx", {kbAltX}},
        {"alt-d capital", "\033D", {kbAltD}},
        {"alt-1", "\0331", {kbAlt1}},
        {"esc esc", "\x1b\x1b", {kbEsc, kbEsc}},
        {"alt-backspace as esc del", "\x1b\x7f", {kbAltBack}},
        {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kbUp, kbDown, kbRight, kbLeft}},
        {"application cursor keys", "\x1bOA\x1bOD", {kbUp, kbLeft}},
        {"ctrl-left/right", "\x1b[1;5D\x1b[1;5C", {kbCtrlLeft, kbCtrlRight}},
        {"alt-up", "\x1b[1;3A", {kbAltUp}},
        {"shift-up keeps the arrow code", "\x1b[1;2A", {kbUp}},
        {"home/end xterm", "\x1b[H\x1b[F", {kbHome, kbEnd}},
        {"home/end tmux and console", "\x1b[1~\x1b[4~", {kbHome, kbEnd}},
        {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kbIns, kbDel, kbPgUp, kbPgDn}},
        {"shift-del, ctrl-del", "\x1b[3;2~\x1b[3;5~", {kbShiftDel, kbCtrlDel}},
        {"shift-ins, ctrl-ins", "\x1b[2;2~\x1b[2;5~", {kbShiftIns, kbCtrlIns}},
        {"shift-tab", "\x1b[Z", {kbShiftTab}},
        {"f1-f4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {kbF1, kbF2, kbF3, kbF4}},
        {"f5-f10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {kbF5, kbF6, kbF7, kbF8, kbF9, kbF10}},
        {"f1 console", "\x1b[[A\x1b[[E", {kbF1, kbF5}},
        {"shift-f1 xterm, ctrl-f5, alt-f3", "\x1b[1;2P\x1b[15;5~\x1b[1;3R", {kbShiftF1, kbCtrlF5, kbAltF3}},
        {"shift-f6 xterm and console", "\x1b[17;2~\x1b[32~", {kbShiftF6, kbShiftF6}},
        {"alt-f1", "\x1b[1;3P", {kbAltF1}},
        {"utf-8 to cp437", "\xc3\xa9\xe2\x96\x91", {0x0082, 0x00B0}},
        {"utf-8 without cp437 form takes the nearest",
         "\xc3\x97\xe2\x80\x9c\xe2\x82\xac",
         {0x2D78, 0x2822, 0x1245, 0x1655, 0x1352}},
        {"utf-8 without any form is dropped",
         "\xe4\xb8\xad"
         "a",
         {0x1E61}},
        {"pasted hybrid sign",
         "\x1b[200~a\xc3\x97"
         "b\x1b[201~",
         {0x1E61, 0x2D78, 0x3062}},
        {"bracketed paste is text only", "\x1b[200~x\x1bOP\r\x1b[201~", {0x2D78, 0x184F, 0x1950, 0x3920}},
        {"unknown sequence is dropped", "\x1b[99~z", {0x2C7A}},
    };
    for (const KeyCase& c : cases) {
        std::vector<std::uint16_t> got;
        for (const TEvent& e : ParseAll(c.bytes)) {
            EXPECT_EQ(e.what, evKeyDown) << c.what;
            got.push_back(e.keyCode);
        }
        // Comparing the whole lists also catches extra, missing or reordered keys.
        EXPECT_EQ(got, c.keys) << c.what;
    }
}

TEST(InputParser, EscWaitsForTheRestOfASequence) {
    TInputParser p;
    std::vector<TEvent> out;
    p.Feed("\x1b", 0, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(p.Pending());
    // The second piece ends in the middle of the parameters, so there is still no event; only the
    // final C completes Ctrl-Right.
    p.Feed("[1;5", 5, out);
    EXPECT_TRUE(out.empty());
    p.Feed("C", 8, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].keyCode, kbCtrlRight);
    EXPECT_FALSE(p.Pending());
}

TEST(InputParser, ShiftStateOfModifiedKeys) {
    // The number after the semicolon is 1 plus the modifier bits (shift 1, alt 2, ctrl 4), so 2
    // means shift. The key code stays that of the plain arrow, and shift is seen in shiftState
    // alone.
    const auto e = ParseAll("\x1b[1;2C");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].keyCode, kbRight);
    EXPECT_EQ(e[0].shiftState, kbShift);
}

// Reports count columns and rows from 1, events from 0: "5;1" becomes {4, 0}. The final letter
// tells a press (M) from a release (m), and a wheel report has no button set.
TEST(InputParser, SgrMouseReports) {
    struct MouseCase {
        const char* what;
        std::string bytes;
        std::uint16_t event;
        TPoint where;
        std::uint8_t buttons;
    };
    const std::vector<MouseCase> cases = {
        {"left press", "\x1b[<0;5;1M", evMouseDown, {4, 0}, mbLeftButton},
        {"right press", "\x1b[<2;10;3M", evMouseDown, {9, 2}, mbRightButton},
        {"middle press", "\x1b[<1;1;1M", evMouseDown, {0, 0}, mbMiddleButton},
        {"left release", "\x1b[<0;5;1m", evMouseUp, {4, 0}, mbLeftButton},
        {"wheel up", "\x1b[<64;3;4M", evMouseWheel, {2, 3}, 0},
        {"wide screen column", "\x1b[<0;300;2M", evMouseDown, {299, 1}, mbLeftButton},
    };
    for (const MouseCase& c : cases) {
        const auto e = ParseAll(c.bytes);
        ASSERT_EQ(e.size(), 1u) << c.what;
        EXPECT_EQ(e[0].what, c.event) << c.what;
        EXPECT_EQ(e[0].mouse.where, c.where) << c.what;
        EXPECT_EQ(e[0].mouse.buttons, c.buttons) << c.what;
    }
}

// A terminal without SGR mouse reports in the X10 form: ESC [ M and three bytes of 32 plus
// the button, column and row. The reports are mouse events, never characters.
TEST(InputParser, X10MouseReports) {
    // Each byte is 32 too high. In the first report the blank is button 0, '+' (43) is column 11
    // and '%' (37) is row 5, which gives {10, 4} counted from 0. '@' is 32 more than the blank and
    // marks a move with the left button held. The largest byte, 255, gives 223 and so position
    // 222.
    const auto e = ParseAll("\x1b[M +%\x1b[M@,%\x1b[M#,%\x1b[M`!!\x1b[M\"\xff\xff");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].what, evMouseDown);
    EXPECT_EQ(e[0].mouse.where, (TPoint{10, 4}));
    EXPECT_EQ(e[0].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[1].what, evMouseMove);
    EXPECT_EQ(e[1].mouse.where, (TPoint{11, 4}));
    EXPECT_EQ(e[1].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[2].what, evMouseUp);  // button 3: the held one is let go
    EXPECT_EQ(e[2].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[3].what, evMouseWheel);
    EXPECT_EQ(e[3].mouse.wheel, -1);
    EXPECT_EQ(e[4].what, evMouseDown);
    EXPECT_EQ(e[4].mouse.buttons, mbRightButton);
    EXPECT_EQ(e[4].mouse.where, (TPoint{222, 222}));

    TInputParser p;  // a report cut between two reads waits for its last bytes
    std::vector<TEvent> out;
    p.Feed("\x1b[M ", 0, out);
    EXPECT_TRUE(out.empty());
    p.Feed("!!", 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].what, evMouseDown);
}

// A setting counts only if all of it is a number from 0 to 10000, both ends included. An unset,
// empty, negative or larger one, or one with letters after the digits, gives the default.
TEST(InputParser, EscDelayComesFromTheSetting) {
    const struct {
        const char* setting;
        int ms;
    } cases[] = {
        {nullptr, TInputParser::kDefaultEscDelayMs},
        {"", TInputParser::kDefaultEscDelayMs},
        {"100", 100},
        {"0", 0},
        {"10000", 10000},
        {"10001", TInputParser::kDefaultEscDelayMs},
        {"50ms", TInputParser::kDefaultEscDelayMs},
        {"-5", TInputParser::kDefaultEscDelayMs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TInputParser::EscDelayFor(c.setting), c.ms) << (c.setting ? c.setting : "unset");
}

TEST(InputParser, DragCarriesTheHeldButtonAndWheelDirection) {
    // Button 32 is the motion flag added to button 0, so the second report is a drag with the left
    // button. 65 is the wheel turned down, reported as 1, where wheel up is -1.
    const auto e = ParseAll("\x1b[<0;2;2M\x1b[<32;3;2M\x1b[<0;3;2m\x1b[<65;1;1M");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].what, evMouseMove);
    EXPECT_EQ(e[1].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[1].mouse.where, (TPoint{2, 1}));
    EXPECT_EQ(e[3].mouse.wheel, 1);
}

// Presses are at out[0], [2], [4] and [6], with releases between them. The second press comes 200
// after the first and makes a double click. The third comes only 100 later but cannot pair with a
// press already used, and the fourth, 1200 after that, is too late.
TEST(InputParser, DoubleClickByTiming) {
    TInputParser p;
    std::vector<TEvent> out;
    p.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 1000, out);
    p.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 1200, out);
    p.Feed("\x1b[<0;5;5M", 1300, out);         // a third press starts anew
    p.Feed("\x1b[<0;5;5m\x1b[<0;5;5M", 2500, out);  // too late
    ASSERT_EQ(out.size(), 7u);
    EXPECT_FALSE(out[0].mouse.doubleClick);
    EXPECT_TRUE(out[2].mouse.doubleClick);
    EXPECT_FALSE(out[4].mouse.doubleClick);
    EXPECT_FALSE(out[6].mouse.doubleClick);
}

TEST(InputParser, TerminfoKeysAreKnown) {
    TInputParser p;
    // A sequence added at run time has to be in place before its bytes are fed; one the parser
    // does not know is dropped, as the key table above shows.
    p.AddKey("\x1b[11^", kbCtrlF1);
    std::vector<TEvent> out;
    p.Feed("\x1b[11^", 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].keyCode, kbCtrlF1);
}

}  // namespace
