/*
 * Interprets a program's output byte by byte and keeps the grid of characters it produces. Feed
 * hands each byte to Byte, a state machine that assembles characters and escape sequences across
 * calls and passes finished ones to Print, Control, EscapeFinal or CsiFinal. These work on the
 * cursor and on the grid that Cells selects, main or alternate. The cursor stays inside the grid:
 * a character in the last column leaves a wrap pending, which the next Print carries out. Answers
 * to queries collect in replies_, and input that is not modelled ends in Unknown, which throws.
 */
#include "bench/app/terminal/screen_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/codepage.h"

namespace bench_terminal {

namespace {

constexpr unsigned char kEscape = 0x1b;

// The DEC line-drawing set's letters ` a f g j..~ as Unicode glyphs.
char32_t LineDrawingGlyph(char32_t ch) {
    switch (ch) {
        case '`': return U'◆';
        case 'a': return U'▒';
        case 'f': return U'°';
        case 'g': return U'±';
        case 'j': return U'┘';
        case 'k': return U'┐';
        case 'l': return U'┌';
        case 'm': return U'└';
        case 'n': return U'┼';
        case 'o': return U'⎺';
        case 'p': return U'⎻';
        case 'q': return U'─';
        case 'r': return U'⎼';
        case 's': return U'⎽';
        case 't': return U'├';
        case 'u': return U'┤';
        case 'v': return U'┴';
        case 'w': return U'┬';
        case 'x': return U'│';
        case 'y': return U'≤';
        case 'z': return U'≥';
        case '{': return U'π';
        case '|': return U'≠';
        case '}': return U'£';
        case '~': return U'·';
        // Other characters pass unchanged while the set is on, glyphs already translated among
        // them, which lets a repeat send them through again.
        default: return ch;
    }
}

// Makes raw bytes readable in error messages: an erase sequence shows as "ESC [2J", the bytes of é
// as "\xc3\xa9".
std::string Printable(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == kEscape) {
            out += "ESC ";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// Both sizes must be at least 1, because positions are clamped to 0 through size - 1.
// alternateCells_ copies mainCells_ and so must stay declared after it: members are initialised in
// the order of declaration.
ScreenModel::ScreenModel(int width, int height)
    : width_(width),
      height_(height),
      mainCells_(static_cast<std::size_t>(height), std::u32string(static_cast<std::size_t>(width), U' ')),
      alternateCells_(mainCells_),
      bottom_(height - 1),
      tabStops_(static_cast<std::size_t>(width)) {
    // Stops start at columns 0, 8, 16 and so on.
    for (int column = 0; column < width; column += 8) tabStops_[static_cast<std::size_t>(column)] = true;
}

void ScreenModel::Feed(std::string_view bytes) {
    for (const char byte : bytes) Byte(static_cast<unsigned char>(byte));
}

std::string ScreenModel::Text() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(height_) * static_cast<std::size_t>(width_ + 1));
    for (const std::u32string& row : Cells()) {
        const std::size_t end = row.find_last_not_of(U' ');
        // A blank row adds only its newline, so the text has height_ lines whatever is on the
        // screen.
        if (end != std::u32string::npos) {
            for (std::size_t i = 0; i <= end; ++i) platform::AppendUtf8(text, row[i]);
        }
        text += '\n';
    }
    return text;
}

std::string ScreenModel::TakeReplies() { return std::exchange(replies_, {}); }

void ScreenModel::Unknown(const std::string& what) const {
    throw ScreenModelError("the screen model does not know " + what);
}

void ScreenModel::Byte(unsigned char byte) {
    // Checked before the escape state: once a character has begun, even an Escape in place of a
    // continuation byte is an error.
    if (utf8Left_ > 0) {
        utf8Bytes_ += static_cast<char>(byte);
        if ((byte & 0xc0) != 0x80) Unknown("the UTF-8 bytes " + Printable(utf8Bytes_));
        // Each continuation byte adds six bits. For ├, e2 94 9c, the code goes from 0x2 to 0x94 to
        // 0x251c.
        utf8Code_ = (utf8Code_ << 6) | (byte & 0x3f);
        if (--utf8Left_ == 0) {
            // Refuses the control characters U+0080 to U+009F and overlong ASCII such as c1 81,
            // which decodes to 0x41.
            if (utf8Code_ < 0xa0) Unknown("the character " + Printable(utf8Bytes_));
            Print(utf8Code_);
        }
        return;
    }
    if (state_ != State::Ground) {
        if (byte < 0x20 || byte >= 0x7f)
            Unknown("the byte " + Printable(std::string(1, static_cast<char>(byte))) + " inside " +
                    Printable(sequence_));
        sequence_ += static_cast<char>(byte);
        if (state_ == State::Escape) {
            EscapeFinal(byte);
        } else if (state_ == State::EscapeCharset) {
            // Only '0', line drawing, and 'B', ASCII, are accepted as the set.
            if (sequence_[1] != '(' || (byte != '0' && byte != 'B')) Unknown("the sequence " + Printable(sequence_));
            lineDrawing_ = byte == '0';
            state_ = State::Ground;
        } else if (byte >= '0' && byte <= '9' && intermediates_.empty()) {
            // The first digit opens a parameter and later ones extend it: "5;12" builds {5}, then
            // {5, 1}, then {5, 12}.
            if (!paramStarted_) params_.push_back(0);
            paramStarted_ = true;
            // The cap keeps the next multiplication by ten from overflowing, however many digits
            // arrive.
            params_.back() = std::min(params_.back() * 10 + (byte - '0'), 100000);
        } else if (byte == ';' && intermediates_.empty()) {
            // An omitted parameter is stored as -1, which Param replaces by its fallback: "ESC
            // [;5H" gives {-1, 5}, the first row and fifth column.
            if (!paramStarted_) params_.push_back(-1);
            paramStarted_ = false;
        } else if ((byte == '?' || byte == '>') && sequence_.size() == 3) {
            // A marker counts only as the third byte, directly after Escape and '['; anywhere
            // later it falls through to Unknown.
            privateMarker_ = static_cast<char>(byte);
        } else if (byte >= 0x20 && byte <= 0x2f) {
            intermediates_ += static_cast<char>(byte);
        } else if (byte >= 0x40 && byte <= 0x7e) {
            state_ = State::Ground;
            CsiFinal(byte);
        } else {
            Unknown("the sequence " + Printable(sequence_));
        }
        return;
    }
    if (byte < 0x20 || byte == 0x7f) {
        Control(byte);
    } else if (byte < 0x80) {
        Print(byte);
    } else {
        utf8Bytes_.assign(1, static_cast<char>(byte));
        // The lead byte's high bits tell how many continuation bytes follow. A continuation byte
        // with no lead matches none of the patterns and is refused.
        if ((byte & 0xe0) == 0xc0) {
            utf8Code_ = byte & 0x1f;
            utf8Left_ = 1;
        } else if ((byte & 0xf0) == 0xe0) {
            utf8Code_ = byte & 0x0f;
            utf8Left_ = 2;
        } else if ((byte & 0xf8) == 0xf0) {
            utf8Code_ = byte & 0x07;
            utf8Left_ = 3;
        } else {
            Unknown("the UTF-8 byte " + Printable(utf8Bytes_));
        }
    }
}

void ScreenModel::Control(unsigned char byte) {
    // An Escape leaves the flag alone because it may begin the repeat sequence itself; EscapeFinal
    // and CsiFinal clear it once they know otherwise.
    if (byte != kEscape) printedLast_ = false;
    switch (byte) {
        case '\a': return;
        case '\b': MoveTo(row_, column_ - 1); return;
        case '\t': Tab(1); return;
        // A newline keeps the column; going to the left edge takes a '\r'.
        case '\n': Index(); return;
        case '\r': MoveTo(row_, 0); return;
        case kEscape:
            state_ = State::Escape;
            sequence_.assign(1, static_cast<char>(byte));
            return;
        default: Unknown("the control byte " + Printable(std::string(1, static_cast<char>(byte))));
    }
}

void ScreenModel::EscapeFinal(unsigned char byte) {
    // Back to Ground first, so only the cases that expect more bytes, '[' and '(', set another
    // state.
    state_ = State::Ground;
    if (byte != '[') printedLast_ = false;
    switch (byte) {
        case '[':
            state_ = State::Csi;
            // The parser's fields still hold the previous sequence and are cleared here, before
            // the first byte of the new one.
            privateMarker_ = 0;
            intermediates_.clear();
            params_.clear();
            paramStarted_ = false;
            return;
        case '(': state_ = State::EscapeCharset; return;
        case '7': SaveCursor(); return;
        case '8': RestoreCursor(); return;
        case 'D': Index(); return;
        case 'E':
            MoveTo(row_, 0);
            Index();
            return;
        case 'M': ReverseIndex(); return;
        case 'H': tabStops_[static_cast<std::size_t>(std::min(column_, width_ - 1))] = true; return;
        case '=':
        case '>': return;  // the keypad's modes: keys only
        default: Unknown("the sequence " + Printable(sequence_));
    }
}

int ScreenModel::Param(std::size_t i, int fallback) const {
    return i < params_.size() && params_[i] >= 0 ? params_[i] : fallback;
}

int ScreenModel::Count(std::size_t i) const { return std::max(Param(i, 1), 1); }

void ScreenModel::CsiFinal(unsigned char final) {
    const bool plain = privateMarker_ == 0 && intermediates_.empty();
    if (final != 'b') printedLast_ = false;
    if (privateMarker_ == '?' && intermediates_.empty() && (final == 'h' || final == 'l')) {
        // An empty list still runs once, with mode 0, which PrivateMode refuses.
        for (std::size_t i = 0; i < std::max<std::size_t>(params_.size(), 1); ++i)
            PrivateMode(Param(i, 0), final == 'h');
        return;
    }
    if (privateMarker_ == '>' && intermediates_.empty() && final == 'c' && Param(0, 0) == 0) {
        replies_ += "\x1b[>0;0;0c";  // secondary device attributes: a VT100
        return;
    }
    if (!plain) Unknown("the sequence " + Printable(sequence_));
    // A change of colour between the last column's character and the next must not lose the wrap;
    // the other plain sequences cancel it.
    wrapPending_ = final == 'm' ? wrapPending_ : false;
    switch (final) {
        case 'm': return;  // renditions and colours: not drawn
        case 'H':
        // Parameters count from 1 and the grid from 0. An explicit 0 becomes -1, which MoveTo
        // clamps to the edge.
        case 'f': MoveTo(Param(0, 1) - 1, Param(1, 1) - 1); return;
        // Inside the scroll region or below it the cursor stops at top_; from above it only the
        // screen's edge stops it. With top_ 2 and row 5, up 9 gives max(-4, 2) = 2.
        case 'A': MoveTo(row_ >= top_ ? std::max(row_ - Count(0), top_) : row_ - Count(0), column_); return;
        case 'B': MoveTo(row_ <= bottom_ ? std::min(row_ + Count(0), bottom_) : row_ + Count(0), column_); return;
        case 'C': MoveTo(row_, column_ + Count(0)); return;
        case 'D': MoveTo(row_, column_ - Count(0)); return;
        case 'G': MoveTo(row_, Param(0, 1) - 1); return;
        case 'd': MoveTo(Param(0, 1) - 1, column_); return;
        case 'I': Tab(Count(0)); return;
        case 'Z': BackTab(Count(0)); return;
        case 'J':
            switch (Param(0, 0)) {
                case 0:
                    EraseCells(row_, column_, width_);
                    EraseRows(row_ + 1, height_);
                    return;
                case 1:
                    EraseRows(0, row_);
                    EraseCells(row_, 0, column_ + 1);
                    return;
                case 2: EraseRows(0, height_); return;
                case 3: return;  // the scrollback: none is kept
                default: break;
            }
            break;
        case 'K':
            switch (Param(0, 0)) {
                case 0: EraseCells(row_, column_, width_); return;
                case 1: EraseCells(row_, 0, column_ + 1); return;
                case 2: EraseCells(row_, 0, width_); return;
                default: break;
            }
            break;
        case 'X': EraseCells(row_, column_, column_ + Count(0)); return;
        case '@': {
            std::u32string& line = Cells()[static_cast<std::size_t>(row_)];
            const auto at = static_cast<std::size_t>(column_);
            // Limited to the cells from the cursor on: at column 7 of 10, a count of 5 inserts 3
            // blanks, and the resize drops the 3 cells pushed out.
            const std::size_t n = std::min(static_cast<std::size_t>(Count(0)), line.size() - at);
            line.insert(at, n, U' ');
            line.resize(static_cast<std::size_t>(width_));
            return;
        }
        case 'P': {
            std::u32string& line = Cells()[static_cast<std::size_t>(row_)];
            const auto at = static_cast<std::size_t>(column_);
            // The rest of the row moves left and blanks fill the end: in a row "abcdef" of width
            // 6, deleting 2 at column 1 leaves "adef" and two blanks.
            line.erase(at, std::min(static_cast<std::size_t>(Count(0)), line.size() - at));
            line.resize(static_cast<std::size_t>(width_), U' ');
            return;
        }
        case 'L':
            if (row_ >= top_ && row_ <= bottom_) {
                // Inserting lines is a scroll of the part from the cursor's row to the region's
                // bottom; the rows above stay. Outside the region the sequence does nothing.
                ScrollDown(row_, bottom_, Count(0));
                column_ = 0;
            }
            return;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) {
                ScrollUp(row_, bottom_, Count(0));
                column_ = 0;
            }
            return;
        case 'S':
            if (params_.size() <= 1) {
                ScrollUp(top_, bottom_, Count(0));
                return;
            }
            break;
        case 'T':
            if (params_.size() <= 1) {
                ScrollDown(top_, bottom_, Count(0));
                return;
            }
            break;
        case 'b': {
            if (!printedLast_) Unknown("a repeat with no character before it: " + Printable(sequence_));
            const int times = Count(0);
            // Going through Print makes the repeats wrap, scroll and insert as typed characters
            // do.
            for (int i = 0; i < times; ++i) Print(lastPrinted_);
            return;
        }
        case 'r': {
            const int top = Count(0) - 1;
            const int bottom = Param(1, 0) > 0 ? Param(1, 0) - 1 : height_ - 1;
            // A region needs at least two rows. With 24 rows, "ESC [3;20r" gives rows 2 to 19, and
            // "ESC [r" gives the whole screen, 0 to 23.
            if (top < 0 || bottom >= height_ || top >= bottom) Unknown("the scroll region " + Printable(sequence_));
            top_ = top;
            bottom_ = bottom;
            // Setting the region also moves the cursor to the screen's corner, not the region's.
            MoveTo(0, 0);
            return;
        }
        case 'h':
        case 'l':
            if (params_.size() == 1 && Param(0, 0) == 4) {
                insertMode_ = final == 'h';
                return;
            }
            break;
        case 'g':
            if (Param(0, 0) == 0) {
                tabStops_[static_cast<std::size_t>(std::min(column_, width_ - 1))] = false;
                return;
            }
            if (Param(0, 0) == 3) {
                std::fill(tabStops_.begin(), tabStops_.end(), false);
                return;
            }
            break;
        case 'n':
            if (Param(0, 0) == 5) {
                replies_ += "\x1b[0n";
                return;
            }
            if (Param(0, 0) == 6) {
                // The report counts from 1, so the cursor at row 0, column 0 is answered as 1;1.
                replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(column_ + 1) + "R";
                return;
            }
            break;
        case 'c':
            if (Param(0, 0) == 0) {
                replies_ += "\x1b[?1;2c";  // a VT100 with advanced video
                return;
            }
            break;
        case 't':
            if (Param(0, 0) == 22 || Param(0, 0) == 23) return;  // the title saved or restored: none is shown
            break;
        default: break;
    }
    // Known final bytes whose parameters are not modelled break out of the switch and end here
    // too.
    Unknown("the sequence " + Printable(sequence_));
}

void ScreenModel::PrivateMode(int mode, bool set) {
    switch (mode) {
        case 7: autoWrap_ = set; return;
        case 1049:
            // A repeated switch is ignored; saving again would overwrite the cursor kept for the
            // main screen.
            if (set == alternate_) return;
            if (set) {
                SaveCursor();
                alternate_ = true;
                // Has to follow the change of alternate_, because erasing works on the grid Cells
                // selects. The main grid stays untouched and shows again on leaving.
                EraseRows(0, height_);
            } else {
                alternate_ = false;
                RestoreCursor();
            }
            return;
        // The cursor keys' mode, the cursor's blinking and visibility, the mouse reports, the
        // meta key and bracketed paste change what the terminal sends or how the cursor looks.
        case 1:
        case 12:
        case 25:
        case 1000:
        case 1002:
        case 1006:
        case 1034:
        case 2004: return;
        default: Unknown("the private mode " + std::to_string(mode) + " in " + Printable(sequence_));
    }
}

void ScreenModel::Print(char32_t ch) {
    if (lineDrawing_) ch = LineDrawingGlyph(ch);
    // The wrap waits for the next character, so text that just fills a row does not scroll. At
    // width 80 the 80th character leaves the cursor at column 79, and the 81st goes to column 0 of
    // the next row.
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        Index();
    }
    // Taken after the wrap, which may have changed row_.
    std::u32string& line = Cells()[static_cast<std::size_t>(row_)];
    if (insertMode_) {
        line.insert(static_cast<std::size_t>(column_), 1, ch);
        // Insert mode pushes the row to the right, and the character leaving the last column is
        // lost.
        line.resize(static_cast<std::size_t>(width_));
    } else {
        line[static_cast<std::size_t>(column_)] = ch;
    }
    if (column_ + 1 < width_) {
        ++column_;
    } else {
        // With auto-wrap off nothing becomes pending, and further characters overwrite the last
        // column.
        wrapPending_ = autoWrap_;
    }
    // The glyph is kept, not the letter sent, so a repeat draws the same character.
    lastPrinted_ = ch;
    printedLast_ = true;
}

// Callers pass targets outside the screen and rely on the clamping here. A pending wrap is
// dropped, since the next character belongs at the new position.
void ScreenModel::MoveTo(int row, int column) {
    row_ = std::clamp(row, 0, height_ - 1);
    column_ = std::clamp(column, 0, width_ - 1);
    wrapPending_ = false;
}

void ScreenModel::Index() {
    // Only the region's last row scrolls. Below the region the cursor moves down and stops at the
    // screen's last row without scrolling.
    if (row_ == bottom_) {
        ScrollUp(top_, bottom_, 1);
    } else if (row_ + 1 < height_) {
        ++row_;
    }
    wrapPending_ = false;
}

void ScreenModel::ReverseIndex() {
    if (row_ == top_) {
        ScrollDown(top_, bottom_, 1);
    } else if (row_ > 0) {
        --row_;
    }
    wrapPending_ = false;
}

void ScreenModel::ScrollUp(int top, int bottom, int lines) {
    Grid& cells = Cells();
    // A larger count would take the rotation beyond the region; at the limit the whole region is
    // blanked.
    lines = std::min(lines, bottom - top + 1);
    // Rotating brings the rows that leave to the bottom, where they are erased for reuse: for rows
    // 0 to 4 and 2 lines the order becomes 2, 3, 4, 0, 1, and rows 3 and 4 are blanked.
    std::rotate(cells.begin() + top, cells.begin() + top + lines, cells.begin() + bottom + 1);
    EraseRows(bottom + 1 - lines, bottom + 1);
}

void ScreenModel::ScrollDown(int top, int bottom, int lines) {
    Grid& cells = Cells();
    lines = std::min(lines, bottom - top + 1);
    // The mirror of ScrollUp: rows 0 to 4 moved by 2 become 3, 4, 0, 1, 2, and rows 0 and 1 are
    // blanked.
    std::rotate(cells.begin() + top, cells.begin() + bottom + 1 - lines, cells.begin() + bottom + 1);
    EraseRows(top, top + lines);
}

void ScreenModel::EraseCells(int row, int from, int to) {
    from = std::clamp(from, 0, width_);
    // Clamped from below by from, so a reversed range erases nothing; a count reaching past the
    // row stops at its end.
    to = std::clamp(to, from, width_);
    std::u32string& line = Cells()[static_cast<std::size_t>(row)];
    std::fill(line.begin() + from, line.begin() + to, U' ');
}

void ScreenModel::EraseRows(int from, int to) {
    for (int row = from; row < to; ++row) EraseCells(row, 0, width_);
}

void ScreenModel::Tab(int count) {
    int column = column_;
    for (; count > 0 && column < width_ - 1; --count) {
        // Steps at least once, so a cursor on a stop leaves it: 8 goes to 16. With no stop ahead
        // it ends in the last column.
        do ++column;
        while (column < width_ - 1 && !tabStops_[static_cast<std::size_t>(column)]);
    }
    MoveTo(row_, column);
}

void ScreenModel::BackTab(int count) {
    int column = column_;
    for (; count > 0 && column > 0; --count) {
        // Steps back at least once, then on to a stop or column 0: both 16 and 10 go to 8.
        do --column;
        while (column > 0 && !tabStops_[static_cast<std::size_t>(column)]);
    }
    MoveTo(row_, column);
}

void ScreenModel::SaveCursor() { saved_ = {row_, column_, wrapPending_, lineDrawing_}; }

void ScreenModel::RestoreCursor() {
    // MoveTo clears the pending wrap, so the saved one is put back after it. With nothing saved,
    // the defaults give the top left corner and the ASCII set.
    MoveTo(saved_.row, saved_.column);
    wrapPending_ = saved_.wrapPending;
    lineDrawing_ = saved_.lineDrawing;
}

}  // namespace bench_terminal
