/*
 * Maps DOS attributes and CP437 codes to what a given terminal can show, without keeping any
 * state. The colour depth is chosen first and then passed to the pair functions: CellColor packs
 * an attribute into a pair number and PairColors unpacks it, so their formulas must change
 * together. GlyphFor tries Unicode, then line drawing, then ASCII.
 */
#include "framework/drivers/terminal_cells.h"

#include <string_view>

#include "platform/codepage.h"

namespace {

// Also the number of backgrounds, so PairCount must be its square. The 8 for None goes unused in
// CellColor, which returns before asking.
int Foregrounds(TColorDepth depth) { return depth == TColorDepth::Sixteen ? 16 : 8; }

// The VT100 line-drawing letter of a CP437 line, corner, crossing or arrow (0 for none).
// Double and mixed lines have no form of their own there and take the single one.
char LineDrawingLetter(std::uint8_t c) {
    constexpr struct {
        std::string_view codes;
        char letter;
    } kGroups[] = {
        {"\xC4\xCD", 'q'},             {"\xB3\xBA", 'x'},             {"\xDA\xC9\xD5\xD6", 'l'},
        {"\xBF\xBB\xB8\xB7", 'k'},     {"\xC0\xC8\xD4\xD3", 'm'},     {"\xD9\xBC\xBE\xBD", 'j'},
        {"\xC3\xCC\xC6\xC7", 't'},     {"\xB4\xB9\xB5\xB6", 'u'},     {"\xC2\xCB\xD1\xD2", 'w'},
        {"\xC1\xCA\xCF\xD0", 'v'},     {"\xC5\xCE\xD8\xD7", 'n'},     {"\x18\x1E", '-'},
        {"\x19\x1F", '.'},             {"\x1A\x10", '+'},             {"\x1B\x11", ','},
    };
    for (const auto& group : kGroups) {
        // Code 0xBA, the double vertical line, is found in the second group and gives x.
        if (group.codes.find(static_cast<char>(c)) != std::string_view::npos) return group.letter;
    }
    return 0;
}

// An ASCII character that stands in for a CP437 code: accented letters lose their
// accents, shades and blocks become denser marks, the rest a question mark.
char AsciiStandIn(std::uint8_t c) {
    constexpr std::string_view kLetters80 = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";  // 0x80..0xA5
    // The table is indexed from 0x80: code 0x87 is entry 7, a plain c.
    if (c >= 0x80 && c - 0x80u < kLetters80.size()) return kLetters80[c - 0x80u];
    switch (c) {
        case 0xB0: return '.';
        case 0xB1: return ':';
        case 0xB2: case 0xDB: case 0xFE: return '#';
        case 0xDC: return '_';
        case 0xDF: return '"';
        case 0xDD: case 0xDE: return '|';
        case 0xF0: return '=';
        case 0xF9: case 0xFA: case 0x07: return '.';
        case 0xFB: return 'v';
        default: return '?';
    }
}

}  // namespace

TColorDepth ChooseColorDepth(int colors, int pairs) {
    // Colours alone are not enough: a terminal with 256 colours but 64 pairs gets Eight.
    if (colors >= 16 && pairs >= PairCount(TColorDepth::Sixteen)) return TColorDepth::Sixteen;
    if (colors >= 8 && pairs >= PairCount(TColorDepth::Eight)) return TColorDepth::Eight;
    return TColorDepth::None;
}

int PairCount(TColorDepth depth) {
    switch (depth) {
        case TColorDepth::Sixteen: return 256;
        case TColorDepth::Eight: return 64;
        default: return 0;
    }
}

TCellColor CellColor(std::uint8_t attr, TColorDepth depth) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    TCellColor color;
    if (depth == TColorDepth::None) {
        // The background's bright bit alone does not count, while a dark colour does: 0x1F shows
        // reversed and bold.
        color.reverse = (bg & 7) != 0;
        color.bold = (fg & 8) != 0;
        // The mask drops both bright bits, so 0x09 is underlined like 0x01.
        color.underline = (attr & 0x77) == 0x01;
        return color;
    }
    const int mask = Foregrounds(depth) - 1;
    // Attribute 0x1E at Sixteen is 1 * 16 + (14 ^ 7) = 25. At Eight it is 1 * 8 + (6 ^ 7) = 9,
    // with bold for the lost bright bit.
    color.pair = static_cast<short>((bg & mask) * Foregrounds(depth) + ((fg & mask) ^ 7));
    color.bold = depth == TColorDepth::Eight && (fg & 8) != 0;
    return color;
}

int TerminalColor(int dos, bool directColor) {
    // ANSI colour numbers run red-green-blue where the DOS ones run blue-green-red.
    constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    constexpr int kBrightRgb[8] = {0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    if ((dos & 8) == 0) return kDosToAnsi[dos & 7];
    // Bright blue, 9, is 4 + 8 = 12 in a palette and 0x5555FF in direct colour.
    return directColor ? kBrightRgb[dos & 7] : kDosToAnsi[dos & 7] + 8;
}

TPairColors PairColors(short pair, TColorDepth depth) {
    const int n = Foregrounds(depth);
    // XOR with 7 undoes itself: pair 25 at Sixteen gives 9 ^ 7 = 14 on 1, the colours of 0x1E.
    return {(pair % n) ^ 7, pair / n};
}

TGlyph GlyphFor(std::uint8_t cp437, const std::function<bool(char32_t)>& encodable) {
    const char32_t unicode = platform::Cp437ToUnicode(cp437);
    // A code without a Unicode character shows as a blank, without asking encodable.
    if (unicode == 0) return {U' ', false};
    if (encodable(unicode)) return {unicode, false};
    if (const char letter = LineDrawingLetter(cp437)) return {static_cast<char32_t>(letter), true};
    return {static_cast<char32_t>(AsciiStandIn(cp437)), false};
}
