// TMemo: a multi-line editor of at most bufSize characters. Enter inserts CR LF (two
// characters of the buffer); lines longer than the view's width are wrapped on screen
// at the last blank that fits (a word wider than the view is cut), the text itself
// keeps only the line ends typed. Keys: characters, Enter, Backspace, Del (a CR LF goes
// as one), Left/Right, Up/Down, Home/End of the shown line, Ctrl-Home/Ctrl-End, PgUp,
// PgDn; a click places the cursor. Ins toggles overwrite: a typed character then
// replaces the one under the cursor (never a line end). Shift with a movement key
// extends the selection, shown in the other of the two colours (or inverted); typing
// or Enter replaces it, Backspace and Del delete it, any other movement drops it.
// Input that would pass bufSize is refused. An optional vertical scroll bar follows
// the shown lines.
// Data: a 16-bit length followed by bufSize characters (TMemoData<bufSize>).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/view.h"

class TScrollBar;

template <std::size_t N>
struct TMemoData {
    std::uint16_t length = 0;
    char buffer[N] = {};
};

class TMemo : public TView {
public:
    TMemo(const TRect& bounds, TScrollBar* vScrollBar, std::size_t bufSize);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override { return "\x13\x14"; }

    std::size_t DataSize() const override { return sizeof(std::uint16_t) + bufSize; }
    void GetData(void* record) const override;
    void SetData(const void* record) override;

    void SetText(std::string_view text);  // cut to bufSize
    const std::string& Text() const { return text_; }
    std::size_t CursorOffset() const { return pos_; }
    // The lines as shown: (start, length) in the text, line ends and break blanks excluded.
    struct ShownLine {
        std::size_t start;
        std::size_t length;  // characters shown
        std::size_t end;     // where the next line starts
    };
    const std::vector<ShownLine>& Shown() const { return lines_; }

    TScrollBar* vScrollBar;
    std::size_t bufSize;

private:
    void Layout();
    int LineOf(std::size_t offset) const;
    void MoveTo(std::size_t offset);
    void MoveToLine(int line, int column);
    // Puts s in place of the selection (or at the cursor), unless the text would pass bufSize.
    void Insert(std::string_view s);
    void Erase(std::size_t at, std::size_t n);
    void TypeChar(char c);
    void DropSelection();
    bool HasSelection() const { return anchor_ != pos_; }
    std::size_t SelectionStart() const { return std::min(anchor_, pos_); }
    std::size_t SelectionEnd() const { return std::max(anchor_, pos_); }
    std::string text_;
    std::vector<ShownLine> lines_;
    std::size_t pos_ = 0;
    std::size_t anchor_ = 0;  // the other end of the selection; pos_ when there is none
    bool overwrite_ = false;
    int top_ = 0;
    int wantedColumn_ = 0;
};
