/*
 * Keeps a scrolling log as one raw string, line ends included, and splits it into lines afresh for
 * each measurement and each repaint. Write and Clear change the string and then call Relimit,
 * which resets the scroll range and moves the view to the end. The stream device holds no text of
 * its own and passes output straight to Write.
 */
#include "framework/terminal.h"

#include <algorithm>

TTerminal::TTerminal(const TRect& bounds, TScrollBar* h, TScrollBar* v, std::size_t bufSize)
    : TScroller(bounds, h, v), bufSize_(std::max<std::size_t>(bufSize, 1)) {
    growMode = gfGrowHiX | gfGrowHiY;
}

std::vector<std::string> TTerminal::Lines() const {
    std::vector<std::string> lines(1);
    for (char c : buffer_) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    // A final LF ends its line and opens no further one: "a\n" gives one line, while an empty
    // buffer still gives one empty line.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

void TTerminal::Write(std::string_view text) {
    if (text.size() >= bufSize_) {
        buffer_.assign(text.substr(text.size() - bufSize_));
    } else {
        // Drop whole lines from the front until the text fits.
        while (buffer_.size() + text.size() > bufSize_) {
            // With bufSize_ 10, "ab\ncdef\n" and a new "xyz" make 11, so "ab\n" goes and 8 remain.
            const std::size_t lf = buffer_.find('\n');
            if (lf == std::string::npos) {
                // An empty buffer ends the loop, since text is shorter than bufSize_ here.
                buffer_.clear();
            } else {
                buffer_.erase(0, lf + 1);
            }
        }
        buffer_.append(text);
    }
    Relimit();
}

void TTerminal::Clear() {
    buffer_.clear();
    Relimit();
}

void TTerminal::Relimit() {
    const std::vector<std::string> lines = Lines();
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
    SetLimit(widest, static_cast<int>(lines.size()));
    ScrollTo(delta.x, static_cast<int>(lines.size()) - size.y);
}

void TTerminal::Draw() {
    const std::vector<std::string> lines = Lines();
    const std::uint8_t color = GetColor(1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', color, size.x);
        const std::size_t lineNo = static_cast<std::size_t>(delta.y) + static_cast<std::size_t>(y);
        // The column check keeps substr from throwing on lines shorter than the horizontal scroll.
        if (lineNo < lines.size() && static_cast<std::size_t>(delta.x) < lines[lineNo].size()) {
            b.MoveStr(0, std::string_view(lines[lineNo]).substr(static_cast<std::size_t>(delta.x)), color);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

TTerminalDevice::int_type TTerminalDevice::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    terminal_.Write(std::string_view(&ch, 1));
    return c;
}

// One Write per run splits the buffer once, not per character.
std::streamsize TTerminalDevice::xsputn(const char* s, std::streamsize n) {
    terminal_.Write(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
}
