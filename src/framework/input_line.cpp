/*
 * Edits one line of text, shown through size.x - 2 cells between two arrow cells. A change to data
 * is followed by MoveCursor or SelectAll, which bring the cursor, selection and anchor_ within the
 * new length, let Scroll choose firstPos, and redraw. HandleEvent turns keys and mouse into such
 * calls, and a change of focus runs SelectAll. GetData and SetData pass the text through a record
 * with a leading length byte.
 */
#include "framework/input_line.h"

#include <algorithm>
#include <cstring>

#include "framework/data_string.h"
#include "framework/keys.h"

// The length byte is read unsigned and cut to maxLen, so a count of 200 with maxLen 10 yields 10
// characters and nothing past the record is read.
std::string ReadDataString(const void* record, std::size_t maxLen) {
    const auto* bytes = static_cast<const char*>(record);
    const std::size_t len = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[0]), maxLen);
    return std::string(bytes + 1, len);
}

// The record needs room for maxLen + 1 bytes, and maxLen may be at most 255 for the length to fit
// its byte. Clearing first removes the rest of a longer text: "AB" with maxLen 4 gives 2, 'A',
// 'B', 0, 0.
void WriteDataString(void* record, std::size_t maxLen, std::string_view text) {
    auto* bytes = static_cast<char*>(record);
    const std::size_t len = std::min(text.size(), maxLen);
    std::memset(bytes, 0, maxLen + 1);
    bytes[0] = static_cast<char>(len);
    std::memcpy(bytes + 1, text.data(), len);
}

TInputLine::TInputLine(const TRect& bounds, std::size_t max) : TView(bounds), maxLen(std::min<std::size_t>(max, 255)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

void TInputLine::GetData(void* record) const { WriteDataString(record, maxLen, data); }
void TInputLine::SetData(const void* record) { SetText(ReadDataString(record, maxLen)); }

void TInputLine::SetText(std::string_view text) {
    data.assign(text.substr(0, maxLen));
    SelectAll(true);
}

// The anchor is at 0 and the cursor at the end, so a Shift-Left after this shortens the selection
// from the right: "hello" goes from 0..5 to 0..4.
void TInputLine::SelectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? Length() : 0;
    curPos = enable ? Length() : 0;
    anchor_ = 0;
    firstPos = 0;
    Scroll();
    DrawView();
}

void TInputLine::Scroll() {
    const int width = std::max(1, size.x - 2);
    if (!(state & sfFocused) || Length() <= width) {
        // A line without the focus shows its start, and a text that fits is shown whole
        // (the cursor after its last character stands in the right arrow's cell).
        firstPos = 0;
    } else {
        if (curPos < firstPos) firstPos = curPos;
        if (curPos - firstPos >= width) firstPos = curPos - width + 1;
        // The upper bound leaves one free cell for the cursor after the text and pulls the view
        // back after a deletion. With 20 characters, width 10 and the cursor at 20, firstPos is
        // 11: nine characters and the cursor's cell.
        firstPos = std::clamp(firstPos, 0, Length() - width + 1);
    }
    cursor = {curPos - firstPos + 1, 0};
}

void TInputLine::Draw() {
    // Palette: 1 passive, 2 active, 3 selected text, 4 the side arrows.
    const std::uint8_t color = GetColor((state & sfFocused) ? 2 : 1);
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', color, size.x);
    const int width = size.x - 2;
    for (int i = 0; i < width && firstPos + i < Length(); ++i) {
        const int at = firstPos + i;
        const bool sel = (state & sfFocused) && at >= selStart && at < selEnd;
        b[1 + i] = TCell{static_cast<std::uint8_t>(data[static_cast<std::size_t>(at)]), sel ? GetColor(3) : color};
    }
    if (firstPos > 0) b[0] = TCell{0x11, GetColor(4)};
    if (Length() - firstPos > width) b[size.x - 1] = TCell{0x10, GetColor(4)};
    WriteLine(0, 0, size.x, size.y, b);
}

// The base call comes first because SelectAll leads to Scroll, which reads sfFocused from state.
void TInputLine::SetState(std::uint16_t flag, bool enable) {
    TView::SetState(flag, enable);
    if (flag & sfFocused) SelectAll(enable);
}

// Column 1 shows the character at firstPos. The left arrow in column 0 gives firstPos - 1, so a
// drag onto it scrolls the text back.
int TInputLine::MousePos(const TEvent& event) const {
    const TPoint p = MakeLocal(event.mouse.where);
    return std::clamp(firstPos + p.x - 1, 0, Length());
}

// Clamping here lets callers pass curPos - 1 or curPos + 1 unchecked. While extending, anchor_
// stays put: from 3, moving to 7 selects 3..7, and moving on to 1 selects 1..3.
void TInputLine::MoveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, Length());
    if (!extend) anchor_ = pos;
    curPos = pos;
    selStart = std::min(anchor_, curPos);
    selEnd = std::max(anchor_, curPos);
    Scroll();
    DrawView();
}

// The result tells Backspace and Del that a selection was removed, so they do not take one more
// character.
bool TInputLine::DeleteSelection() {
    if (selStart >= selEnd) return false;
    data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
    MoveCursor(selStart, false);
    return true;
}

// The selection goes first, which makes room in a full line. Overwriting needs no room; at the end
// of the text it falls back to inserting, which a full line refuses.
void TInputLine::InsertChar(char c) {
    DeleteSelection();
    if (overwrite && curPos < Length()) {
        data[static_cast<std::size_t>(curPos)] = c;
    } else if (data.size() < maxLen) {
        data.insert(static_cast<std::size_t>(curPos), 1, c);
    } else {
        return;
    }
    MoveCursor(curPos + 1, false);
}

namespace {
bool IsWordChar(char c) { return c != ' '; }
}  // namespace

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        if (event.mouse.doubleClick) {
            SelectAll(true);
        } else {
            MoveCursor(MousePos(event), false);
            TEvent e = event;
            while (MouseEvent(e, evMouseMove | evMouseAuto)) MoveCursor(MousePos(e), true);
        }
        ClearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const bool shift = (event.shiftState & kbShift) != 0;
    const std::string& d = data;
    // Blanks are skipped before the word, so in "ab cd" this goes from 5 to 3 and then from 3 to
    // 0.
    auto wordLeft = [&] {
        int p = curPos;
        while (p > 0 && !IsWordChar(d[static_cast<std::size_t>(p - 1)])) --p;
        while (p > 0 && IsWordChar(d[static_cast<std::size_t>(p - 1)])) --p;
        return p;
    };
    auto wordRight = [&] {
        int p = curPos;
        while (p < Length() && IsWordChar(d[static_cast<std::size_t>(p)])) ++p;
        while (p < Length() && !IsWordChar(d[static_cast<std::size_t>(p)])) ++p;
        return p;
    };
    switch (event.keyCode) {
        case kbLeft: MoveCursor(curPos - 1, shift); break;
        case kbRight: MoveCursor(curPos + 1, shift); break;
        case kbCtrlLeft: MoveCursor(wordLeft(), shift); break;
        case kbCtrlRight: MoveCursor(wordRight(), shift); break;
        case kbHome: MoveCursor(0, shift); break;
        case kbEnd: MoveCursor(Length(), shift); break;
        case kbBack:
            if (!DeleteSelection() && curPos > 0) {
                data.erase(static_cast<std::size_t>(curPos - 1), 1);
                MoveCursor(curPos - 1, false);
            }
            break;
        case kbDel:
            if (!DeleteSelection() && curPos < Length()) {
                data.erase(static_cast<std::size_t>(curPos), 1);
                MoveCursor(curPos, false);
            }
            break;
        case kbIns:
            overwrite = !overwrite;
            SetState(sfCursorIns, overwrite);
            break;
        default:
            if (event.CharCode() >= ' ' && event.keyCode != kbBack && event.CharCode() != 0x7F) {
                InsertChar(static_cast<char>(event.CharCode()));
                break;
            }
            if (event.CharCode() == 0x19) {  // Ctrl-Y clears the line
                data.clear();
                MoveCursor(0, false);
                break;
            }
            // A key not used here stays uncleared, so another view can act on it, as THistory does
            // on Down Arrow.
            return;
    }
    ClearEvent(event);
}
