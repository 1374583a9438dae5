/*
 * Converts text between CP437 bytes and UTF-8 by way of Unicode code points, checks UTF-8 that
 * arrives in pieces, and upper-cases or folds single codes by table. The two glyph arrays serve
 * both directions, since the reverse map is built from them on first use. The whole-text functions
 * loop over the single-character ones, and FoldForFinding starts from UpCaseChar's result.
 * Utf8Validator keeps its own state between pieces and does not go through DecodeUtf8.
 */
#include "platform/codepage.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

// Indexed by the code itself. Entry 0 is a blank, so a zero byte shows as an empty cell.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Built once, on the first call, by running Cp437ToUnicode over the codes, so a change to the
// glyph arrays reaches both directions.
const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> t;
        // Code 0 stays out because its glyph is the blank: emplace keeps the first entry for a
        // key, so the blank would be tied to 0 instead of 32.
        for (int c = 1; c < 256; ++c) t.emplace(Cp437ToUnicode(static_cast<std::uint8_t>(c)), c);
        return t;
    }();
    return table;
}

// Upper-case partners of codes 128..165; 0 means unchanged.
constexpr std::array<std::uint8_t, 38> kUpperHigh = {
    0,   154, 69, 65, 142, 65, 143, 128, 69, 69, 69, 73, 73, 73, 0, 0,  // 128..143
    0,   146, 0,  79, 153, 79, 85,  85,  89, 0,  0,  0,  0,  0,  0, 0,  // 144..159
    65,  73,  79, 85, 165, 0};                                           // 160..165

// The length of the run of ASCII bytes that starts bytes, in whole words of eight.
std::size_t AsciiRun(std::string_view bytes) {
    std::size_t n = 0;
    // Stops at the first word holding a byte above 127, or when fewer than eight bytes are left.
    // For 20 ASCII bytes the result is 16; the caller looks at the rest byte by byte.
    for (std::uint64_t word = 0; n + sizeof word <= bytes.size(); n += sizeof word) {
        // memcpy because the text may start at an address that is not aligned for a 64-bit load.
        std::memcpy(&word, bytes.data() + n, sizeof word);
        // The mask picks the top bit of each of the eight bytes, so the byte order of the machine
        // does not matter.
        if ((word & 0x8080808080808080u) != 0) break;
    }
    return n;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
    if (code < 0x20) return kControlGlyphs[code];
    if (code == 0x7F) return 0x2302;
    if (code < 0x80) return code;
    return kHighGlyphs[code - 0x80];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
    // Values below 0x80 skip the table, so a line feed stays 10. The glyph U+25D9 also ends up as
    // 10, but through the table.
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);
    const auto& table = ReverseTable();
    if (auto it = table.find(cp); it != table.end()) return it->second;
    return std::nullopt;
}

// The top bits go into the lead byte and each later byte carries six: U+00E9 becomes C3 A9, and
// U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must make sure that pos lies inside bytes, because the lead byte is read without a
// check.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(bytes[pos]);
    std::size_t extra;
    char32_t cp;
    if (lead < 0x80) { ++pos; return lead; }
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else { ++pos; return 0xFFFD; }
    // Nothing is consumed until the whole sequence has been seen. For E2 followed by 'A' the
    // result is U+FFFD with pos moved by one, so the 'A' is decoded as itself by the next call.
    for (std::size_t k = 1; k <= extra; ++k) {
        if (pos + k >= bytes.size()) return std::nullopt;
        const auto b = static_cast<std::uint8_t>(bytes[pos + k]);
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        const bool keep = c == '\r' || c == '\n' || c == '\t' || c == '\f';
        AppendUtf8(out, keep ? char32_t{c} : Cp437ToUnicode(c));
    }
    return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto cp = DecodeUtf8(utf8, pos);
        if (!cp) break;  // cut-off sequence at the end
        // U+FFFD has no CP437 form, so malformed bytes vanish from the result like other
        // characters without one.
        if (auto c = UnicodeToCp437(*cp)) out += static_cast<char>(*c);
    }
    return out;
}

// pending_, low_ and high_ carry over from call to call, which lets a character be split between
// pieces. After the first bad byte the loop does nothing more, and the object stays invalid.
void Utf8Validator::Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && valid_; ++i) {
        // Only between characters: inside one, an ASCII byte is an error and must reach the range
        // check below.
        if (pending_ == 0) i += AsciiRun(bytes.substr(i));
        if (i >= bytes.size()) return;
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (pending_ > 0) {
            // The narrowed range holds for the first continuation byte only, hence the reset to
            // 80..BF after it. E0 80 fails here because E0 raised low_ to A0.
            valid_ = b >= low_ && b <= high_;
            --pending_;
            low_ = 0x80;
            high_ = 0xBF;
            continue;
        }
        if (b < 0x80) continue;
        beyondAscii_ = true;
        // The lead byte fixes the length and the range of the first continuation byte.
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            if (b == 0xE0) low_ = 0xA0;  // no overlong forms
            if (b == 0xED) high_ = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            if (b == 0xF0) low_ = 0x90;
            if (b == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
        } else {
            valid_ = false;
        }
    }
}

std::uint8_t UpCaseChar(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
    // The table may give an accented capital or a plain one: 129 (ü) becomes 154 (Ü), while 130
    // (é) becomes 69 (E).
    if (c >= 128 && c <= 165 && kUpperHigh[c - 128] != 0) return kUpperHigh[c - 128];
    return c;
}

std::string UpCaseText(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(UpCaseChar(static_cast<std::uint8_t>(ch)));
    return out;
}

std::uint8_t FoldForFinding(std::uint8_t c) {
    // Only the accented capitals that UpCaseChar can return need a case. For 129 it gives 154,
    // which then becomes 'U'.
    switch (const std::uint8_t upper = UpCaseChar(c)) {
        case 128: return 'C';
        case 142:
        case 143: return 'A';
        case 144: return 'E';
        case 153: return 'O';
        case 154: return 'U';
        case 165: return 'N';
        default: return upper;
    }
}

}  // namespace platform
