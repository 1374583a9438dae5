// How the terminal driver shows a cell, apart from ncursesw so that it can be tested.
//   Colours: ChooseColorDepth says what a terminal with `colors` colours and `pairs`
//     colour pairs can show. Sixteen: every DOS attribute has its own pair. Eight: the
//     eight dark colours on the eight dark backgrounds, bright foregrounds as bold and
//     bright backgrounds in their dark forms (no palette uses them). None: reverse for
//     a light background, bold for a bright foreground, underline for blue on black.
//     A pair is bg * foregrounds + (fg ^ 7), so pair 0 is white on black, the pair that
//     the driver sets as the terminal's default colours.
//     TerminalColor gives the terminal's number for a DOS colour: the ANSI colour (the
//     terminal's own palette) for the eight dark ones, ANSI + 8 for the bright ones; on a
//     direct-colour terminal (more than 256 colours: a number there is 0xRRGGBB, and only
//     numbers below 8 name palette colours) the bright ones are their VGA RGB values.
//   Glyphs: GlyphFor shows a CP437 code as its Unicode character when the locale can
//     encode it; else lines, corners and arrows as letters of the terminal's line-drawing
//     set (the VT100 letters of terminfo's acsc), and everything else as an ASCII stand-in.
#pragma once

#include <cstdint>
#include <functional>

enum class TColorDepth { None, Eight, Sixteen };

TColorDepth ChooseColorDepth(int colors, int pairs);

struct TCellColor {
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
};

TCellColor CellColor(std::uint8_t attr, TColorDepth depth);

int TerminalColor(int dos, bool directColor);

// The number of pairs the depth uses, and the DOS colours (0..15) of one of them.
int PairCount(TColorDepth depth);
struct TPairColors {
    int foreground;
    int background;
};
TPairColors PairColors(short pair, TColorDepth depth);

struct TGlyph {
    char32_t ch;
    bool lineDrawing;  // ch is a letter of the terminal's line-drawing set
};

TGlyph GlyphFor(std::uint8_t cp437, const std::function<bool(char32_t)>& encodable);
