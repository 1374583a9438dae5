/*
 * Keeps the edited text in one string, text_, and derives the shown lines from it. Layout splits
 * the text into lines_ at line ends and wrap points; MoveTo then sets pos_, scrolls top_ until the
 * cursor's line is visible, updates the scroll bar and redraws. Edits change text_ first, call
 * Layout next and MoveTo last, since MoveTo and LineOf rely on lines_. The selection lies between
 * anchor_ and pos_: movements change just pos_, and HandleEvent afterwards pulls anchor_ along
 * unless Shift is held.
 */
#include "framework/memo.h"

#include <algorithm>
#include <cstring>

#include "framework/group.h"
#include "framework/keys.h"
#include "framework/scroll_bar.h"

TMemo::TMemo(const TRect& bounds, TScrollBar* bar, std::size_t size) : TView(bounds), vScrollBar(bar), bufSize(size) {
    options |= ofSelectable | ofFirstClick;
    state |= sfCursorVis;
    eventMask |= evBroadcast | evMouseWheel;
    // Even an empty text gets one line, {0, 0, 1}, so lines_ is not empty and MoveTo can index it
    // before SetText has been called.
    Layout();
}

void TMemo::GetData(void* record) const {
    auto* bytes = static_cast<char*>(record);
    const auto len = static_cast<std::uint16_t>(text_.size());
    std::memset(bytes, 0, DataSize());
    std::memcpy(bytes, &len, sizeof len);
    std::memcpy(bytes + sizeof len, text_.data(), text_.size());
}

void TMemo::SetData(const void* record) {
    const auto* bytes = static_cast<const char*>(record);
    std::uint16_t len = 0;
    std::memcpy(&len, bytes, sizeof len);
    SetText(std::string_view(bytes + sizeof len, std::min<std::size_t>(len, bufSize)));
}

void TMemo::SetText(std::string_view text) {
    text_.assign(text.substr(0, bufSize));
    pos_ = 0;
    anchor_ = 0;
    top_ = 0;
    Layout();
    MoveTo(0);
}

// Wraps by searching backwards for a blank. With width 10, "hello brave world" gives {0, 5, 6},
// {6, 5, 12} and {12, 5, 18}: the blanks at 5 and 11 are in no line, and the last end is one past
// the text size of 17.
void TMemo::Layout() {
    lines_.clear();
    const std::size_t width = static_cast<std::size_t>(std::max(1, size.x));
    std::size_t i = 0;
    for (;;) {
        std::size_t eol = text_.find('\r', i);
        const std::size_t lf = text_.find('\n', i);
        if (lf < eol) eol = lf;
        const std::size_t hardEnd = eol == std::string::npos ? text_.size() : eol;
        // Wrap the hard line [i, hardEnd).
        while (hardEnd - i > width) {
            std::size_t cut = std::string::npos;
            // Starting at i + width keeps a word that exactly fills the width whole; stopping
            // before i makes next greater than i, so the loop advances.
            for (std::size_t p = i + width; p > i; --p) {
                if (text_[p] == ' ') {
                    cut = p;
                    break;
                }
            }
            std::size_t next;
            std::size_t shown;
            if (cut == std::string::npos) {
                shown = width;
                next = i + width;
            } else {
                shown = cut - i;
                next = cut;
                while (next < hardEnd && text_[next] == ' ') ++next;
            }
            lines_.push_back({i, shown, next});
            i = next;
        }
        if (eol == std::string::npos) {
            lines_.push_back({i, hardEnd - i, text_.size() + 1});
            break;
        }
        std::size_t next = eol + 1;
        if (text_[eol] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
        lines_.push_back({i, hardEnd - i, next});
        i = next;
    }
}

int TMemo::LineOf(std::size_t offset) const {
    // The last line that starts at or before offset (a wrap point belongs to the next line).
    int line = 0;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        if (lines_[k].start <= offset) line = static_cast<int>(k);
    }
    return line;
}

void TMemo::MoveTo(std::size_t offset) {
    pos_ = std::min(offset, text_.size());
    const int line = LineOf(pos_);
    if (line < top_) top_ = line;
    if (line >= top_ + size.y) top_ = line - size.y + 1;
    const int col = static_cast<int>(pos_ - lines_[static_cast<std::size_t>(line)].start);
    // At the end of a line as wide as the view, col equals size.x; the cursor then stays on the
    // last cell.
    cursor = {std::min(col, size.x - 1), line - top_};
    if (vScrollBar) {
        vScrollBar->SetParams(line, 0, static_cast<int>(lines_.size()) - 1, std::max(1, size.y - 1), 1);
    }
    DrawView();
}

void TMemo::MoveToLine(int line, int column) {
    line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const ShownLine& l = lines_[static_cast<std::size_t>(line)];
    const bool last = static_cast<std::size_t>(line) + 1 == lines_.size();
    // Stay inside the line: before its line end or wrap point.
    std::size_t limit = last ? text_.size() : l.start + l.length;
    // A cut word has no blank between its lines, so the offset after the last shown character
    // belongs to the next line. With width 5, "abcdefgh" starts with {0, 5, 5}, and End goes to
    // offset 4, because 5 would put the cursor on the line below.
    if (!last && l.end == l.start + l.length && l.end > l.start) limit = l.end - 1;  // hard-cut wrap
    MoveTo(std::min(l.start + static_cast<std::size_t>(std::max(0, column)), limit));
}

void TMemo::Insert(std::string_view s) {
    const std::size_t from = SelectionStart();
    const std::size_t selected = SelectionEnd() - from;
    // Selected characters count as freed: with bufSize 10 and 8 characters, 3 of them selected, 5
    // new ones fit and 6 are refused, leaving text and selection unchanged.
    if (text_.size() - selected + s.size() > bufSize) return;
    text_.replace(from, selected, s);
    Layout();
    anchor_ = from + s.size();
    MoveTo(anchor_);
}

// Overwriting turns the character into a one-character selection that Insert replaces, so the
// length stays the same and it works even in a full buffer.
void TMemo::TypeChar(char c) {
    const bool replace = overwrite_ && !HasSelection() && pos_ < text_.size() && text_[pos_] != '\r' &&
                         text_[pos_] != '\n';
    if (replace) anchor_ = pos_ + 1;  // the character under the cursor is what gets replaced
    Insert(std::string_view(&c, 1));
}

void TMemo::Erase(std::size_t at, std::size_t n) {
    if (at >= text_.size()) return;
    // A CR LF pair goes as one.
    if (n == 1 && text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n') n = 2;
    if (n == 1 && text_[at] == '\n' && at > 0 && text_[at - 1] == '\r') {
        --at;
        n = 2;
    }
    text_.erase(at, n);
    Layout();
    anchor_ = at;
    MoveTo(at);
}

void TMemo::DropSelection() {
    if (!HasSelection()) return;
    anchor_ = pos_;
    DrawView();
}

void TMemo::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // The wrap depends on size.x, so the lines are rebuilt before the cursor is placed; pos_ and
    // anchor_ are text offsets and stay valid.
    Layout();
    MoveTo(pos_);
}

void TMemo::Draw() {
    const bool focused = (state & sfFocused) != 0;
    const std::uint8_t color = GetColor(focused ? 2 : 1);
    // The selection shows in the other colour; where an owner maps both alike, inverted.
    std::uint8_t selectedColor = GetColor(focused ? 1 : 2);
    // Swaps foreground and background: 0x1F becomes 0xF1.
    if (selectedColor == color) selectedColor = static_cast<std::uint8_t>((color << 4) | (color >> 4));
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', color, size.x);
        const std::size_t line = static_cast<std::size_t>(top_) + static_cast<std::size_t>(y);
        if (line < lines_.size()) {
            const ShownLine& l = lines_[line];
            const std::size_t shown = std::min<std::size_t>(l.length, static_cast<std::size_t>(size.x));
            for (std::size_t i = 0; i < shown; ++i) {
                const std::size_t at = l.start + i;
                const bool selected = focused && at >= SelectionStart() && at < SelectionEnd();
                b[static_cast<int>(i)] = TCell{static_cast<std::uint8_t>(text_[at]), selected ? selectedColor : color};
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TMemo::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        const TPoint p = MakeLocal(event.mouse.where);
        wantedColumn_ = p.x;
        MoveToLine(top_ + p.y, p.x);
        DropSelection();
        ClearEvent(event);
        return;
    }
    if (event.what == evMouseWheel) {
        MoveToLine(LineOf(pos_) + event.mouse.wheel * 3, wantedColumn_);
        DropSelection();
        ClearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.command == cmScrollBarChanged && vScrollBar && event.info == vScrollBar) {
        // MoveTo sets pos_ before the bar, so a broadcast with the value it has just set finds the
        // same line and does nothing; otherwise it would drop the selection.
        if (vScrollBar->value != LineOf(pos_)) {
            MoveToLine(vScrollBar->value, wantedColumn_);
            DropSelection();
        }
        return;
    }
    if (event.what != evKeyDown || !(state & sfSelected)) return;
    const int line = LineOf(pos_);
    bool keepColumn = false;
    switch (event.keyCode) {
        case kbLeft:
            if (pos_ > 0) MoveTo(pos_ - ((pos_ >= 2 && text_.compare(pos_ - 2, 2, "\r\n") == 0) ? 2 : 1));
            break;
        case kbRight:
            if (pos_ < text_.size()) MoveTo(pos_ + (text_.compare(pos_, 2, "\r\n") == 0 ? 2 : 1));
            break;
        // wantedColumn_ survives vertical moves: coming from column 20, the cursor stops at 5 on a
        // line of 5 characters and returns to 20 on the next long line.
        case kbUp: MoveToLine(line - 1, wantedColumn_); keepColumn = true; break;
        case kbDown: MoveToLine(line + 1, wantedColumn_); keepColumn = true; break;
        case kbPgUp: MoveToLine(line - (size.y - 1), wantedColumn_); keepColumn = true; break;
        case kbPgDn: MoveToLine(line + (size.y - 1), wantedColumn_); keepColumn = true; break;
        case kbHome: MoveToLine(line, 0); break;
        case kbEnd: MoveToLine(line, INT16_MAX); break;
        case kbCtrlHome: MoveTo(0); break;
        case kbCtrlEnd: MoveTo(text_.size()); break;
        case kbIns:
            overwrite_ = !overwrite_;
            SetState(sfCursorIns, overwrite_);
            break;
        case kbEnter: Insert("\r\n"); break;
        case kbBack:
            if (HasSelection()) {
                Insert("");
            } else if (pos_ > 0) {
                Erase(pos_ - 1, 1);
            }
            break;
        case kbDel:
            if (HasSelection()) {
                Insert("");
            } else {
                Erase(pos_, 1);
            }
            break;
        default:
            // Special keys have character code 0 and Ctrl-Backspace has 0x7F, so neither is typed;
            // they return with the event uncleared.
            if (event.CharCode() >= ' ' && event.CharCode() != 0x7F) {
                TypeChar(static_cast<char>(event.CharCode()));
                break;
            }
            return;
    }
    // Edits have dropped the selection already; a movement drops it unless Shift is held.
    if (!(event.shiftState & kbShift) && event.keyCode != kbIns) DropSelection();
    if (!keepColumn) wantedColumn_ = static_cast<int>(pos_ - lines_[static_cast<std::size_t>(LineOf(pos_))].start);
    ClearEvent(event);
}
