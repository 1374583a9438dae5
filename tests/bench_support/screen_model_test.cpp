// The screen model of the benchmarks' pseudo-terminal on output as ncurses writes it for
// xterm-256color: each case feeds its bytes to a small screen and reads its rows back.
#include "bench/app/terminal/screen_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using bench_terminal::ScreenModel;
using bench_terminal::ScreenModelError;

// The rows of a 6 x 4 screen after the bytes, in one Feed or one byte at a time.
std::string Rows(const std::string& bytes, bool byteByByte = false) {
    ScreenModel model(6, 4);
    if (byteByByte) {
        // Feeding single bytes cuts escape sequences and UTF-8 characters apart, so the model has
        // to keep a half-read one from one Feed to the next.
        for (char c : bytes) model.Feed(std::string(1, c));
    } else {
        model.Feed(bytes);
    }
    return model.Text();
}

struct Case {
    const char* what;
    std::string bytes;
    // Four lines, each ended by a newline: blanks at the end of a row are dropped, blanks before
    // text are kept, and an empty row is a bare newline.
    std::string rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ScreenModelCase : public testing::TestWithParam<Case> {};

TEST_P(ScreenModelCase, ShowsTheRows) {
    EXPECT_EQ(Rows(GetParam().bytes), GetParam().rows) << GetParam().what;
    EXPECT_EQ(Rows(GetParam().bytes, true), GetParam().rows) << GetParam().what << ", a byte at a time";
}

// Four rows "1".."4" to scroll, the cursor then where the case puts it.
const std::string kFour = "\x1b[1;1H1\x1b[2;1H2\x1b[3;1H3\x1b[4;1H4";

// Rows and columns in the sequences count from 1. In the relative moves, x lands at row 1 column
// 3, z at 2;4, y at 2;3, q at 2;5 and r at 4;6. In the tab case the next stop, column 9, lies
// beyond the six columns, so e goes into the last one. After kFour the cursor stands behind the 4,
// which is why a plain line feed puts the 5 in column 2.
INSTANTIATE_TEST_SUITE_P(
    Output, ScreenModelCase,
    testing::Values(
        Case{"cursor addressing", "\x1b[2;3Hab\x1b[Hc", "c\n  ab\n\n\n"},
        Case{"relative moves", "\x1b[3;3H\x1b[2Ax\x1b[Bz\x1b[3D\x1b[Cy\x1b[5Gq\x1b[4dr", "  x\n  yzq\n\n     r\n"},
        Case{"the last column's wrap waits for the next character", "abcdef\x1b[2;1Hx\x1b[3;1Habcdefg",
             "abcdef\nx\nabcdef\ng\n"},
        Case{"auto-wrap off overwrites the last column", "\x1b[?7labcdefgh\x1b[?7h", "abcdeh\n\n\n\n"},
        Case{"insert mode fills the bottom right corner", "\x1b[4;1Habcdf\x1b[4;5H\x1b[4he\x1b[4l", "\n\n\nabcdef\n"},
        Case{"carriage return, line feed, backspace, tab", "ab\r\nc\bd\te", "ab\nd    e\n\n\n"},
        Case{"line feed at the bottom scrolls", kFour + "\n5", "2\n3\n4\n 5\n"},
        Case{"line feed at the region's bottom scrolls the region", kFour + "\x1b[2;3r\x1b[3;1H\nx", "1\n3\nx\n4\n"},
        Case{"reverse index at the region's top", kFour + "\x1b[2;3r\x1b[2;1H\x1bMx", "1\nx\n2\n4\n"},
        Case{"scroll up and down by counts", kFour + "\x1b[2S", "3\n4\n\n\n"},
        Case{"scroll down in a region", kFour + "\x1b[1;3r\x1b[T", "\n1\n2\n4\n"},
        Case{"insert lines push to the region's bottom", kFour + "\x1b[1;3r\x1b[2;4H\x1b[Lx", "1\nx\n2\n4\n"},
        Case{"delete lines pull from the region's bottom", kFour + "\x1b[1;3r\x1b[1;1H\x1b[2M", "3\n\n\n4\n"},
        Case{"insert, delete, erase characters",
             "abcdef\x1b[1;2H\x1b[2@\x1b[2;1Habcdef\x1b[2;2H\x1b[2P"
             "\x1b[3;1Habcdef\x1b[3;2H\x1b[2X",
             "a  bcd\nadef\na  def\n\n"},
        Case{"repeat the character before", "x\x1b[3b\x1b[2;1H\xe2\x95\x90\x1b[1b", "xxxx\n══\n\n\n"},
        Case{"erase in line", "abcdef\x1b[1;3H\x1b[K\x1b[2;1Habcdef\x1b[2;3H\x1b[1K\x1b[3;1Habc\x1b[2K",
             "ab\n   def\n\n\n"},
        Case{"erase in display", kFour + "\x1b[2;1H\x1b[J", "1\n\n\n\n"},
        Case{"erase above", kFour + "\x1b[3;1H\x1b[1J", "\n\n\n4\n"},
        Case{"renditions and modes draw nothing",
             "\x1b[0;1;7;38;5;200;48;5;17mA\x1b[39;49m\x1b(B\x1b[m\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h"
             "\x1b[?2004h\x1b[?1h\x1b=\x1b[?12;25h\x1b[22;0;0t",
             "A\n\n\n\n"},
        Case{"the line-drawing set", "\x1b(0lqkx\x1b(Bx", "┌─┐│x\n\n\n\n"},
        Case{"UTF-8 text", "\xe2\x95\x94\xe2\x95\x90\xc3\xa9", "╔═é\n\n\n\n"},
        Case{"saved cursor",
             "ab\x1b"
             "7\x1b[3;3Hc\x1b"
             "8d",
             "abd\n\n  c\n\n"},
        Case{"the alternate screen comes and goes with the cursor", "main\x1b[?1049h\x1b[H\x1b[2Jalt", "alt\n\n\n\n"},
        Case{"back to the main screen", "main\x1b[?1049h\x1b[Halt\x1b[?1049l!", "main!\n\n\n\n"}));

TEST(ScreenModel, AnswersTheQueries) {
    ScreenModel model(80, 25);
    // Four queries in one Feed: status, cursor position, and primary and secondary device
    // attributes. The replies queue up in the order asked, and the position comes back as it was
    // set, 3;7.
    model.Feed("\x1b[5n\x1b[3;7H\x1b[6n\x1b[c\x1b[>c");
    EXPECT_EQ(model.TakeReplies(), "\x1b[0n\x1b[3;7R\x1b[?1;2c\x1b[>0;0;0c");
    // Taking the replies empties the queue, so none is sent twice.
    EXPECT_EQ(model.TakeReplies(), "");
}

TEST(ScreenModel, RefusesWhatItDoesNotModel) {
    // Some of these are malformed rather than unsupported: \xff never occurs in UTF-8, \xc3 lacks
    // its continuation byte, and 3;2r puts a region's top below its bottom. \033c is in octal
    // because c would be read as a further hex digit after \x1b.
    for (const std::string bytes :
         {"\x1b]0;title\a", "\x0e", "\x1b[?1047h", "\x1b[5;6;7;8;9T", "\x1b(A", "\xff", "\xc3(", "\xc2\x85",
          "\x1b[1;2$p", "\x1b[20h", "\x1b[?5h", "\033c", "\x1b[3b", "\x1b[3;2r"}) {
        // A fresh model for each string keeps one case from setting up the next: \x1b[3b is
        // refused here with no character before it to repeat.
        ScreenModel model(80, 25);
        EXPECT_THROW(model.Feed(bytes), ScreenModelError) << testing::PrintToString(bytes);
    }
}

}  // namespace
