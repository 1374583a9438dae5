/*
 * Stores and composes the character cells that views draw. Text goes into a one-line TDrawBuffer,
 * where the Move methods clip it at both ends, while ScreenImage fits a whole grid to a terminal's
 * size. CStrLen and HotKey read the same tilde marking that MoveCStr draws.
 */
#include "framework/cells.h"

#include <cctype>

void TCellBuffer::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    // assign replaces the whole grid, so nothing drawn before a resize survives.
    cells_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), TCell{});
}

std::string TCellBuffer::RowText(int y) const {
    std::string text;
    if (y < 0 || y >= height_) return text;
    for (int x = 0; x < width_; ++x) text += static_cast<char>(At(x, y).ch);
    return text;
}

TCellBuffer ScreenImage(const TCellBuffer& cells, int width, int height) {
    TCellBuffer image(width, height);  // a fresh buffer is all blanks in the normal attribute
    for (int y = 0; y < height && y < cells.Height(); ++y) {
        for (int x = 0; x < width && x < cells.Width(); ++x) image.At(x, y) = cells.At(x, y);
    }
    return image;
}

void TDrawBuffer::MoveChar(int x, std::uint8_t c, std::uint8_t attr, int count) {
    for (int i = 0; i < count && x + i < Width(); ++i) {
        if (x + i < 0) continue;
        (*this)[x + i] = TCell{c, attr};
    }
}

// Characters left of column 0 are counted though not stored: "abcd" at x = -2 in a wide enough
// buffer stores "cd" and returns 4, so x plus the result is the next column.
int TDrawBuffer::MoveStr(int x, std::string_view text, std::uint8_t attr) {
    int written = 0;
    for (char c : text) {
        if (x + written >= Width()) break;
        if (x + written >= 0) (*this)[x + written] = TCell{static_cast<std::uint8_t>(c), attr};
        ++written;
    }
    return written;
}

// "~A~dd" at x = 0 shows Add with the A highlighted and returns 3, as a tilde takes no column.
int TDrawBuffer::MoveCStr(int x, std::string_view text, std::uint8_t normal, std::uint8_t highlight) {
    int written = 0;
    bool high = false;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (x + written >= Width()) break;
        if (x + written >= 0) {
            (*this)[x + written] = TCell{static_cast<std::uint8_t>(c), high ? highlight : normal};
        }
        ++written;
    }
    return written;
}

int CStrLen(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if (c != '~') ++n;
    }
    return n;
}

char HotKey(std::string_view text) {
    const auto pos = text.find('~');
    // A tilde that ends the text has no letter after it and gives 0.
    if (pos == std::string_view::npos || pos + 1 >= text.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
}
