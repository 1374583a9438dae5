// The cell model every view draws into: a CP437 character and a DOS attribute byte
// (low nibble foreground, high nibble background; 16 colours each).
// TCellBuffer is a screen-sized grid; TDrawBuffer is one line that a view fills and
// then writes with TView::WriteLine. Text given to MoveCStr toggles between two
// attributes at each "~" (the hot-letter convention of menu and status texts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TCellBuffer {
public:
    TCellBuffer() = default;
    TCellBuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    TCell& At(int x, int y) { return cells_[Index(x, y)]; }
    const TCell& At(int x, int y) const { return cells_[Index(x, y)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The characters of row y as CP437 bytes (no attributes).
    std::string RowText(int y) const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> cells_;
};

class TDrawBuffer {
public:
    explicit TDrawBuffer(int width = 0) : cells_(static_cast<std::size_t>(width)) {}

    int Width() const { return static_cast<int>(cells_.size()); }
    const TCell& operator[](int x) const { return cells_[static_cast<std::size_t>(x)]; }
    TCell& operator[](int x) { return cells_[static_cast<std::size_t>(x)]; }

    // Fill count cells from x with c in attr.
    void MoveChar(int x, std::uint8_t c, std::uint8_t attr, int count);
    // Copy text from x in attr; returns the number of cells written.
    int MoveStr(int x, std::string_view text, std::uint8_t attr);
    // Copy text with "~" toggling between normal and highlight; returns cells written.
    int MoveCStr(int x, std::string_view text, std::uint8_t normal, std::uint8_t highlight);

private:
    std::vector<TCell> cells_;
};

// What a terminal of width x height shows when cells go to its top left corner: the
// cells it has room for, and blanks in the normal attribute wherever the cells end
// before the terminal does (a 25-row screen on a taller terminal, for example).
TCellBuffer ScreenImage(const TCellBuffer& cells, int width, int height);

// Length of a "~" text as shown (the tildes do not count).
int CStrLen(std::string_view text);
// The hot letter of a "~" text (the first character after the first "~"), upper-cased; 0 if none.
char HotKey(std::string_view text);
