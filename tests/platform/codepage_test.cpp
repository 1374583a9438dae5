/*
 * Checks the conversions between CP437 bytes, Unicode and UTF-8, and the two ways of matching
 * letters without regard to case. Single codes are tested first, then whole strings, then decoding
 * at a position that the caller holds. The last tests cover folding for searches, a validator that
 * carries its state from one piece of input to the next, and upper-casing compared over all 256
 * codes.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CodePage, EveryCodeRoundTripsThroughUnicode) {
    // Code 0 is left out because it reads as a space, and a space converts back to 32. The round
    // trip also proves that the other 255 codes have distinct characters.
    for (int c = 1; c < 256; ++c) {
        auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
        ASSERT_TRUE(back.has_value()) << c;
        EXPECT_EQ(*back, c);
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(CodePage, ScreenGlyphsOfTheControlRangeAndLineDrawing) {
    const std::pair<std::uint8_t, char32_t> cases[] = {
        {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x10, U'►'}, {0x11, U'◄'},
        {0x03, U'♥'}, {0x7F, U'⌂'}, {0xC4, U'─'}, {0xB3, U'│'}, {0xC9, U'╔'}, {0xDB, U'█'},
        {0xF0, U'≡'}, {0x82, U'é'}, {0xE1, U'ß'}, {0xFF, U'\u00A0'}, {'A', U'A'},
    };
    for (auto [code, glyph] : cases) EXPECT_EQ(Cp437ToUnicode(code), glyph) << int(code);
}

TEST(CodePage, TextConversionsKeepLineEndsAndDropUnknownCharacters) {
    // Bytes 0x10 and 0x19 become arrows, while CR and LF pass through as line ends in both
    // directions.
    EXPECT_EQ(Utf8ToCp437("Acer ↓ café\r\n"), std::string("Acer \x19 caf\x82\r\n"));
    EXPECT_EQ(Utf8ToCp437("a\xE2\x82\xACz"), "az");  // the euro sign has no CP437 form
    EXPECT_EQ(Cp437ToUtf8(std::string("\x10 x\x19\r\n")), "► x↓\r\n");
}

TEST(CodePage, Utf8DecodingOfPartialAndMalformedInput) {
    std::size_t pos = 0;
    const std::string cut = "\xE2\x86";  // first two bytes of "↑"
    // A sequence cut short gives no value and leaves pos alone, so the decode can be repeated once
    // more bytes arrive.
    EXPECT_FALSE(DecodeUtf8(cut, pos).has_value());
    EXPECT_EQ(pos, 0u);
    const std::string bad = "\xFFx";
    // A byte that can't start a character is used up: pos goes from 0 to 1, and the next call
    // reads the x.
    EXPECT_EQ(DecodeUtf8(bad, pos), char32_t{0xFFFD});
    EXPECT_EQ(DecodeUtf8(bad, pos), U'x');
    std::string encoded;
    AppendUtf8(encoded, U'╬');
    pos = 0;
    EXPECT_EQ(DecodeUtf8(encoded, pos), U'╬');
    EXPECT_EQ(pos, encoded.size());
}

TEST(CodePage, FoldingForFindingDropsCaseAndAccents) {
    // Accented letters, small and capital, fold to their base letter; others as UpCaseChar.
    const std::pair<int, char> accented[] = {
        {128, 'C'}, {135, 'C'}, {129, 'U'}, {154, 'U'}, {150, 'U'}, {163, 'U'}, {130, 'E'}, {144, 'E'},
        {136, 'E'}, {131, 'A'}, {132, 'A'}, {142, 'A'}, {134, 'A'}, {143, 'A'}, {160, 'A'}, {139, 'I'},
        {161, 'I'}, {147, 'O'}, {148, 'O'}, {153, 'O'}, {162, 'O'}, {152, 'Y'}, {164, 'N'}, {165, 'N'},
    };
    for (auto [from, to] : accented) EXPECT_EQ(FoldForFinding(static_cast<std::uint8_t>(from)), to) << from;
    // Codes outside the accent list fold just as they upper-case: 145 gives 146. A listed one may
    // differ: 129 folds to U but upper-cases to 154.
    for (const int c : {int{'a'}, int{'Z'}, int{'1'}, int{' '}, 145, 146, 225, 0xB3}) {
        EXPECT_EQ(FoldForFinding(static_cast<std::uint8_t>(c)), UpCaseChar(static_cast<std::uint8_t>(c))) << c;
    }
}

TEST(CodePage, Utf8ValidityInPiecesOfAnySize) {
    const std::pair<std::string, bool> cases[] = {
        {"plain ASCII", true},
        {"\xEF\xBB\xBF"
         "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x8C\xB1",
         true},  // BOM, ü, €, 🌱
        {"M\x81ller", false},  // CP437 ü
        {"\xC3\xA9", true},  // é
        {"\xC3", false},  // cut off at the end
        {"\xC0\xAF", false},  // overlong
        {"\xE0\x80\xAF", false},  // overlong
        {"\xED\xA0\x80", false},  // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xC3\x28", false},  // no continuation
        {"\xC4\xC4\xC4", false},  // CP437 lines ─ ─ ─
    };
    for (const auto& [bytes, valid] : cases) {
        // A step of size + 1 feeds everything in one call; a step of 1 splits every multibyte
        // character between calls.
        for (std::size_t piece : {bytes.size() + 1, std::size_t{1}}) {
            Utf8Validator check;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                check.Feed(std::string_view(bytes).substr(at, piece));
            // Asked only after the last piece, since a lone 0xC3 is invalid only because nothing
            // follows it.
            EXPECT_EQ(check.Valid(), valid) << bytes << " in pieces of " << piece;
            EXPECT_EQ(check.BeyondAscii(), bytes != "plain ASCII") << bytes;
        }
    }
}

TEST(CodePage, UpCaseUsesTheFixedTable) {
    const std::pair<int, int> table[] = {
        {129, 154}, {130, 69}, {131, 65}, {132, 142}, {133, 65}, {134, 143}, {135, 128},
        {136, 69},  {137, 69}, {138, 69}, {139, 73},  {140, 73}, {141, 73},  {145, 146},
        {147, 79},  {148, 153}, {149, 79}, {150, 85}, {151, 85}, {152, 89},  {160, 65},
        {161, 73},  {162, 79}, {163, 85}, {164, 165},
    };
    int mapped[256];
    for (int c = 0; c < 256; ++c) mapped[c] = c;
    for (int c = 'a'; c <= 'z'; ++c) mapped[c] = c - 32;
    // Applied over the identity and the a to z shift, so a code in neither, such as 225, must come
    // back unchanged.
    for (auto [from, to] : table) mapped[from] = to;
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(UpCaseChar(static_cast<std::uint8_t>(c)), mapped[c]) << "code " << c;
    EXPECT_EQ(UpCaseText("Acer rubrum 'Red Sunset'"), "ACER RUBRUM 'RED SUNSET'");
}

}  // namespace
}  // namespace platform
