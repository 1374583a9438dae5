// How the terminal driver shows cells: colour depth and pairs for 8- and 16-colour
// terminals, the colour numbers on indexed and direct-colour terminals, and the glyphs for
// a locale that cannot encode the CP437 graphics.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "framework/drivers/terminal_cells.h"

namespace {

TEST(TerminalColors, DepthFollowsColoursAndPairs) {
    const struct {
        int colors, pairs;
        TColorDepth depth;
    } cases[] = {
        {256, 65536, TColorDepth::Sixteen}, {16, 256, TColorDepth::Sixteen}, {16, 64, TColorDepth::Eight},
        {8, 64, TColorDepth::Eight},        {8, 63, TColorDepth::None},       {0, 0, TColorDepth::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseColorDepth(c.colors, c.pairs), c.depth) << c.colors << "/" << c.pairs;
}

// Every attribute of the palettes (dark backgrounds) stays distinguishable: its pair and
// boldness differ from every other's, and the pair shows its colours.
TEST(TerminalColors, EveryDarkBackgroundAttributeHasItsOwnLook) {
    for (TColorDepth depth : {TColorDepth::Eight, TColorDepth::Sixteen}) {
        std::set<std::pair<short, bool>> looks;
        for (int attr = 0; attr < 0x80; ++attr) {
            const TCellColor color = CellColor(static_cast<std::uint8_t>(attr), depth);
            ASSERT_GE(color.pair, 0);
            ASSERT_LT(color.pair, PairCount(depth));
            EXPECT_TRUE(looks.insert({color.pair, color.bold}).second) << attr;
            const TPairColors colors = PairColors(color.pair, depth);
            EXPECT_EQ(colors.background, attr >> 4);
            EXPECT_EQ(colors.foreground, depth == TColorDepth::Eight ? attr & 7 : attr & 15);
        }
    }
    // Pair 0, the terminal's default colours, is white on black.
    EXPECT_EQ(CellColor(0x07, TColorDepth::Eight).pair, 0);
    EXPECT_EQ(CellColor(0x07, TColorDepth::Sixteen).pair, 0);
    // A bright background shows in its dark form on eight colours.
    EXPECT_EQ(CellColor(0xF1, TColorDepth::Eight).pair, CellColor(0x71, TColorDepth::Eight).pair);
}

// On a direct-colour terminal a number of 8 or more is an RGB value: the bright colours
// must be theirs (the DOS numbers 8 to 15 would be near-black there).
TEST(TerminalColors, SixteenColoursOnIndexedAndDirectTerminals) {
    const struct {
        int dos, indexed, direct;
    } cases[] = {
        {0, 0, 0},        {1, 4, 4},         {4, 1, 1},         {6, 3, 3},          {7, 7, 7},
        {8, 8, 0x555555}, {9, 12, 0x5555FF}, {12, 9, 0xFF5555}, {14, 11, 0xFFFF55}, {15, 15, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalColor(c.dos, false), c.indexed) << c.dos;
        EXPECT_EQ(TerminalColor(c.dos, true), c.direct) << c.dos;
    }
    for (int dos = 0; dos < 16; ++dos) {
        const int direct = TerminalColor(dos, true);
        EXPECT_TRUE(direct < 8 || direct >= 256) << dos << " would be a near-black RGB value";
    }
}

TEST(TerminalGlyphs, UnicodeWhereTheLocaleEncodesIt) {
    const auto all = [](char32_t) { return true; };
    EXPECT_EQ(GlyphFor(0xC9, all).ch, U'╔');
    EXPECT_FALSE(GlyphFor(0xC9, all).lineDrawing);
    EXPECT_EQ(GlyphFor(0xF0, all).ch, U'≡');
    EXPECT_EQ(GlyphFor(0, all).ch, U' ');
}

TEST(TerminalGlyphs, LineDrawingAndAsciiWhereItCannot) {
    const auto ascii = [](char32_t c) { return c < 0x80; };
    const struct {
        std::uint8_t code;
        char32_t ch;
        bool lineDrawing;
    } cases[] = {
        {0xC4, 'q', true}, {0xCD, 'q', true}, {0xBA, 'x', true}, {0xC9, 'l', true}, {0xBB, 'k', true},
        {0xC8, 'm', true}, {0xBC, 'j', true}, {0xC3, 't', true}, {0xB4, 'u', true}, {0xC5, 'n', true},
        {0x18, '-', true}, {0x19, '.', true}, {0x1A, '+', true}, {0x1B, ',', true}, {0x1E, '-', true},
        {0xB0, '.', false}, {0xB1, ':', false}, {0xB2, '#', false}, {0xFE, '#', false}, {0xF0, '=', false},
        {0x82, 'e', false}, {0x9A, 'U', false}, {0xE0, '?', false}, {'A', 'A', false},
    };
    for (const auto& c : cases) {
        const TGlyph glyph = GlyphFor(c.code, ascii);
        EXPECT_EQ(glyph.ch, c.ch) << int{c.code};
        EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << int{c.code};
    }
}

}  // namespace
