// ScreenModel: the text a terminal of a fixed size shows for the bytes a program writes to
// it, as far as the program's screens go through ncurses on TERM=xterm-256color: UTF-8 text,
// auto-wrap with the last column's pending wrap, insert mode, cursor addressing and motion,
// erasing lines and the screen, scroll regions and scrolling, inserting and deleting lines
// and characters, erasing and repeating characters, tab stops, the saved cursor, the
// alternate screen, the line-drawing set (shown as its Unicode glyphs). Colours and other
// renditions, the mouse and keypad modes and the cursor's shape are accepted and not drawn.
// The terminal's answers to the status, cursor position and device attribute queries wait
// in TakeReplies for the caller to write back.
// Strict: a byte or sequence it does not model throws ScreenModelError naming it, so a
// benchmark fails loudly rather than time a screen the model got wrong. Bytes arrive in
// chunks of any size: a sequence or character split between two Feeds is completed by the
// second.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench_terminal {

class ScreenModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScreenModel {
public:
    ScreenModel(int width, int height);

    void Feed(std::string_view bytes);

    // The screen shown: every row in UTF-8 without its trailing blanks, each ended by '\n'
    // (what `tmux capture-pane -p` gives for a pane).
    std::string Text() const;
    // The answers the terminal owes the program, in order; emptied by the call.
    std::string TakeReplies();

    int CursorRow() const { return row_; }
    int CursorColumn() const { return column_; }

private:
    enum class State { Ground, Escape, EscapeCharset, Csi };
    using Grid = std::vector<std::u32string>;

    struct Saved {
        int row = 0;
        int column = 0;
        bool wrapPending = false;
        bool lineDrawing = false;
    };

    void Byte(unsigned char byte);
    void Control(unsigned char byte);
    void EscapeFinal(unsigned char byte);
    void CsiFinal(unsigned char final);
    void PrivateMode(int mode, bool set);
    void Print(char32_t ch);

    [[noreturn]] void Unknown(const std::string& what) const;
    int Param(std::size_t i, int fallback) const;
    int Count(std::size_t i) const;  // a count parameter: absent or 0 means 1

    Grid& Cells() { return alternate_ ? alternateCells_ : mainCells_; }
    const Grid& Cells() const { return alternate_ ? alternateCells_ : mainCells_; }
    void MoveTo(int row, int column);
    void Index();
    void ReverseIndex();
    void ScrollUp(int top, int bottom, int lines);
    void ScrollDown(int top, int bottom, int lines);
    void EraseCells(int row, int from, int to);  // [from, to) of the row
    void EraseRows(int from, int to);  // rows [from, to)
    void Tab(int count);
    void BackTab(int count);
    void SaveCursor();
    void RestoreCursor();

    int width_;
    int height_;
    Grid mainCells_;
    Grid alternateCells_;
    bool alternate_ = false;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    bool autoWrap_ = true;
    bool insertMode_ = false;
    bool lineDrawing_ = false;  // G0 is the line-drawing set
    int top_ = 0;  // the scroll region, rows [top_, bottom_]
    int bottom_;
    std::vector<bool> tabStops_;
    Saved saved_;
    char32_t lastPrinted_ = 0;
    bool printedLast_ = false;  // nothing but a repeat came after lastPrinted_ (what REP repeats)

    State state_ = State::Ground;
    std::string sequence_;  // the bytes of the escape sequence so far, for the parser and messages
    char privateMarker_ = 0;
    std::string intermediates_;
    std::vector<int> params_;
    bool paramStarted_ = false;

    char32_t utf8Code_ = 0;
    int utf8Left_ = 0;
    std::string utf8Bytes_;

    std::string replies_;
};

}  // namespace bench_terminal
