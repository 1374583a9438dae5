// Code page 437, the character set of everything the program stores and shows.
// Cp437ToUnicode gives the screen glyph of each of the 256 codes (control codes as their
// DOS glyphs: 0x18 is ↑, 0x10 is ►); UnicodeToCp437 reverses it and also takes the
// control characters U+0001..U+001F and U+007F as themselves, so text keeps its line ends.
// UpCaseText is the program's one upper-casing rule (a..z and the fixed CP437 table);
// FoldForFinding also drops accents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t Cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of cp to out.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the UTF-8 character that starts at bytes[pos] and advances pos past it.
// A malformed byte yields U+FFFD and advances by one. A sequence cut off by the end of
// bytes yields nothing and leaves pos alone, so a terminal reader can wait for the rest.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& pos);

// Whole-text conversions. Text to UTF-8 keeps CR, LF, TAB and FF as controls and shows
// the other control codes as glyphs; UTF-8 to text drops characters that have no CP437 form.
std::string Cp437ToUtf8(std::string_view text);
std::string Utf8ToCp437(std::string_view utf8);

// Whether bytes fed in pieces of any size are well-formed UTF-8: shortest forms only, no
// surrogates, nothing past U+10FFFF; a character may be cut between two pieces. Plain
// ASCII is UTF-8 too.
class Utf8Validator {
public:
    void Feed(std::string_view bytes);
    // The bytes so far, with no character left unfinished.
    bool Valid() const { return valid_ && pending_ == 0; }
    // Whether a byte above 127 came: without one the bytes read the same in any code page.
    bool BeyondAscii() const { return beyondAscii_; }

private:
    bool valid_ = true;
    bool beyondAscii_ = false;
    int pending_ = 0;  // continuation bytes still to come
    std::uint8_t low_ = 0x80;  // the range of the next continuation byte
    std::uint8_t high_ = 0xBF;
};

std::uint8_t UpCaseChar(std::uint8_t c);
std::string UpCaseText(std::string_view text);

// The form a character is compared in when case and accents do not matter: UpCaseChar, then
// an accented capital letter as its base letter (Ç C, Ä Å A, É E, Ö O, Ü U, Ñ N). Every other
// character stays as UpCaseChar gives it.
std::uint8_t FoldForFinding(std::uint8_t c);

}  // namespace platform
