// TInputLine: a one-line text field of at most maxLen (<= 255) characters, scrolled
// sideways while it has the focus and the text is wider than the field; a text that fits
// is shown whole, and a line without the focus shows its start. Keys: characters insert
// (or overwrite after Ins), Left/Right, Ctrl-Left/Ctrl-Right by words, Home/End,
// Backspace, Del; Shift with a movement key extends the selection, which typing or
// deleting replaces.
// The whole text is selected when the field receives the focus. The mouse places the
// cursor, a drag selects, a double click selects everything.
// Data: a length byte and maxLen characters (TDataString<maxLen>).
#pragma once

#include <string>

#include "framework/view.h"

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, std::size_t maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    TPalette GetPalette() const override { return "\x13\x13\x14\x15"; }

    std::size_t DataSize() const override { return maxLen + 1; }
    void GetData(void* record) const override;
    void SetData(const void* record) override;

    // Replaces the text (cut to maxLen) and selects all of it.
    void SetText(std::string_view text);
    void SelectAll(bool enable);

    std::string data;
    std::size_t maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;
    bool overwrite = false;

private:
    int Length() const { return static_cast<int>(data.size()); }
    int MousePos(const TEvent& event) const;
    void MoveCursor(int pos, bool extend);
    bool DeleteSelection();
    void InsertChar(char c);
    void Scroll();
    int anchor_ = 0;
};
