// The terminal log and the memo editor.
#include <gtest/gtest.h>

#include <ostream>

#include "app_fixture.h"
#include "framework/desktop.h"
#include "framework/keys.h"
#include "framework/memo.h"
#include "framework/scroll_bar.h"
#include "framework/terminal.h"
#include "framework/window.h"

namespace {

TEST(Terminal, KeepsTheEndAndDropsWholeOldLines) {
    TTerminal t(TRect(0, 0, 20, 5), nullptr, nullptr, 30);
    TTerminalDevice device(t);
    std::ostream out(&device);
    out << "first line\r\nsecond\r\n";
    EXPECT_EQ(t.Lines(), (std::vector<std::string>{"first line", "second"}));
    out << "third line!\r\n";  // 32 characters: the first line goes
    EXPECT_EQ(t.Lines(), (std::vector<std::string>{"second", "third line!"}));
    EXPECT_LE(t.Buffer().size(), 30u);
    out << std::string(40, 'x');  // longer than the buffer: only its end stays
    EXPECT_EQ(t.Buffer(), std::string(30, 'x'));
}

class TerminalView : public AppTest {};

TEST_F(TerminalView, ShowsTheEndAndScrollsBack) {
    TTerminal* terminal = nullptr;
    Run([&](TApplication& app) {
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 8), "Log", 1);
        TScrollBar* h = StandardScrollBar(*w, false);
        TScrollBar* v = StandardScrollBar(*w, true);
        terminal = w->Insert(std::make_unique<TTerminal>(w->Interior(), h, v, 4984));
        app.deskTop->Insert(std::move(w));
        TTerminalDevice device(*terminal);
        std::ostream out(&device);
        for (int i = 1; i <= 20; ++i) out << "line " << i << " " << std::string(30, '-') << "\r\n";
        app.Run();
    });
    // 6 rows inside: the last of them is the last line written.
    EXPECT_TRUE(session_.Contains("line 20"));
    EXPECT_FALSE(session_.Contains("line 14 "));
    EXPECT_TRUE(session_.Contains("line 15"));
    session_.Press(kbPgUp);  // the vertical scroll bar takes the key
    EXPECT_TRUE(session_.Contains("line 10"));
    session_.Press(kbEnd);  // the horizontal one: to the right end
    EXPECT_GT(terminal->delta.x, 0);
    session_.Click(29, 2);  // the vertical bar's up arrow
    EXPECT_EQ(terminal->delta.y, 8);  // from line 10 at the top to line 9
    session_.Press(kbAltX);
}

class Memo : public AppTest {
protected:
    void Open() {
        Run([this](TApplication& app) {
            auto w = std::make_unique<TWindow>(TRect(0, 0, 50, 10), "Notes", 1);
            TScrollBar* bar = w->Insert(std::make_unique<TScrollBar>(TRect(41, 1, 42, 6)));
            memo_ = w->Insert(std::make_unique<TMemo>(TRect(1, 1, 41, 6), bar, 254));
            app.deskTop->Insert(std::move(w));
            app.Run();
        });
    }
    void TearDown() override { session_.Stop(); }
    TMemo* memo_ = nullptr;
};

TEST_F(Memo, WrapsAtTheRightMarginAndKeepsLineEnds) {
    Open();
    session_.Type("The quick brown fox jumps over the lazy dog again");
    // Wrapped on screen at the last blank within 40 columns; the text keeps no break.
    EXPECT_NE(session_.Row(2).find("The quick brown fox jumps over the lazy"), std::string::npos);
    EXPECT_NE(session_.Row(3).find("dog again"), std::string::npos);
    EXPECT_EQ(memo_->Text().find('\r'), std::string::npos);
    session_.Press(kbEnter);
    session_.Type("next");
    EXPECT_EQ(memo_->Text(), "The quick brown fox jumps over the lazy dog again\r\nnext");
    EXPECT_NE(session_.Row(4).find("next"), std::string::npos);
    // Backspace at a line start takes the whole CR LF.
    session_.Press(kbHome);
    session_.Press(kbBack);
    EXPECT_EQ(memo_->Text(), "The quick brown fox jumps over the lazy dog againnext");
    // Up keeps the column; Ctrl-Home goes to the start.
    session_.Press(kbUp);
    EXPECT_EQ(memo_->CursorOffset(), 0u + 9);
    session_.Press(kbCtrlHome);
    session_.Press(kbDel);
    EXPECT_EQ(memo_->Text().substr(0, 3), "he ");
}

TEST_F(Memo, InsTogglesOverwriteWhichStopsAtLineEnds) {
    Open();
    session_.Type("abcd");
    session_.Press(kbEnter);
    session_.Type("ef");
    session_.Press(kbCtrlHome);
    session_.Press(kbIns);
    EXPECT_TRUE(memo_->state & sfCursorIns);
    session_.Type("XYZ");
    EXPECT_EQ(memo_->Text(), "XYZd\r\nef");
    session_.Type("12");  // the second character meets the line end: inserted before it
    EXPECT_EQ(memo_->Text(), "XYZ12\r\nef");
    session_.Press(kbIns);
    EXPECT_FALSE(memo_->state & sfCursorIns);
    session_.Press(kbHome);
    session_.Type("-");
    EXPECT_EQ(memo_->Text(), "-XYZ12\r\nef");
}

TEST_F(Memo, OverwriteWorksInAFullBuffer) {
    Open();
    session_.Type(std::string(254, 'a'));
    session_.Press(kbCtrlHome);
    session_.Press(kbIns);
    session_.Type("b");
    EXPECT_EQ(memo_->Text().size(), 254u);
    EXPECT_EQ(memo_->Text().substr(0, 2), "ba");
}

TEST_F(Memo, ShiftMovesSelectAndEditsReplaceTheSelection) {
    Open();
    session_.Type("one two");
    session_.Press(kbEnter);
    session_.Type("three");
    session_.Press(kbCtrlHome);
    const std::uint8_t plain = session_.AttrAt(1, 2);
    for (int i = 0; i < 3; ++i) session_.Press(kbRight, kbShift);
    EXPECT_NE(session_.AttrAt(1, 2), plain);  // "one" shows selected
    EXPECT_EQ(session_.AttrAt(4, 2), plain);
    session_.Type("1");
    EXPECT_EQ(memo_->Text(), "1 two\r\nthree");
    EXPECT_EQ(session_.AttrAt(1, 2), plain);
    // Shift-Down takes the line end with it; Del deletes the selection.
    session_.Press(kbDown, kbShift);
    session_.Press(kbDel);
    EXPECT_EQ(memo_->Text(), "1hree");
    // Backspace deletes a selection made backwards.
    session_.Press(kbEnd);
    session_.Press(kbLeft, kbShift);
    session_.Press(kbLeft, kbShift);
    session_.Press(kbBack);
    EXPECT_EQ(memo_->Text(), "1hr");
    // A plain movement drops the selection: Del then takes one character.
    session_.Press(kbHome, kbShift);
    session_.Press(kbRight);
    session_.Press(kbDel);
    EXPECT_EQ(memo_->Text(), "1r");
    // Enter replaces a selection too.
    session_.Press(kbCtrlHome);
    session_.Press(kbEnd, kbShift);
    session_.Press(kbEnter);
    EXPECT_EQ(memo_->Text(), "\r\n");
}

TEST_F(Memo, RefusesInputBeyondTheBuffer) {
    Open();
    session_.Type(std::string(253, 'a'));
    session_.Press(kbEnter);  // CR LF needs two characters, one is left
    EXPECT_EQ(memo_->Text().size(), 253u);
    session_.Type("bc");
    EXPECT_EQ(memo_->Text().size(), 254u);
    EXPECT_EQ(memo_->Text().back(), 'b');
    // A word longer than the width is cut at 40 on screen.
    EXPECT_NE(session_.Row(2).find(std::string(40, 'a')), std::string::npos);
    // Data: a 16-bit length and the characters.
    TMemoData<254> data;
    memo_->GetData(&data);
    EXPECT_EQ(data.length, 254);
    const std::string text = "one\r\ntwo";
    data.length = static_cast<std::uint16_t>(text.size());
    std::copy(text.begin(), text.end(), data.buffer);
    memo_->SetData(&data);
    EXPECT_EQ(memo_->Text(), text);
    EXPECT_EQ(memo_->Shown().size(), 2u);
}

}  // namespace
