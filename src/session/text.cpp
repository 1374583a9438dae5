#include "session/text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace session {
namespace {

// The cast matters where char is signed: CP437 codes above 127 would be negative there and count
// as blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// One high bit for each byte of eight that is kept (code above 32: below 128 by adding 95,
// from 128 on by its own high bit).
std::uint64_t KeptBytes(std::uint64_t eight) {
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7F, kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kToHighBit = 0x5F5F5F5F5F5F5F5F;
    return (((eight & kLowSeven) + kToHighBit) | eight) & kHighBits;
}

// How far from the top the highest kept byte's bit is, in the byte order of memory: the
// character at the highest address counts as the top.
int Highest(std::uint64_t kept) {
    return std::endian::native == std::endian::little ? std::countl_zero(kept) : std::countr_zero(kept);
}

}  // namespace

std::string_view TrimmedView(std::string_view text) {
    // Fixed-width fields end in runs of blanks of any length: eight characters are tested at
    // once, over the whole text and without a branch on what they hold, since a loop that
    // stopped at the last kept character would guess wrong at nearly every field.
    const std::size_t words = text.size() / 8;
    std::size_t end = 0;  // after the last kept character
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, text.data() + 8 * w, sizeof eight);
        const std::uint64_t kept = KeptBytes(eight);
        const std::size_t last = 8 * w + 8 - static_cast<std::size_t>(Highest(kept)) / 8;
        end = kept != 0 ? last : end;
    }
    for (std::size_t i = 8 * words; i < text.size(); ++i) end = IsTrimmed(text[i]) ? end : i + 1;
    std::size_t begin = 0;
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    return text.substr(begin, end - begin);
}

std::string TrimText(std::string_view text) { return std::string(TrimmedView(text)); }

std::string BackQuoted(std::string text) {
    for (char& c : text) {
        if (c == '"') c = '`';
    }
    return text;
}

SplitResult SplitLine(std::string_view text, std::size_t width, bool pad) {
    SplitResult result;
    if (text.size() <= width) {
        result.line = std::string(text);
    } else {
        // A blank at index `width` still lets the first `width` characters stand as the line.
        std::size_t lineEnd = 0;
        // The text is longer than width here, so text[width] exists. "red oak tree" at width 7
        // finds the blank at 7 and gives "red oak" and "tree"; at width 6 it falls back to the
        // blank at 3 and gives "red" and "oak tree".
        for (std::size_t i = width + 1; i-- > 0;) {
            if (text[i] != ' ') continue;
            std::size_t end = i;
            while (end > 0 && text[end - 1] == ' ') --end;
            if (end > 0) lineEnd = end;
            break;
        }
        // Also reached when only blanks precede the break.
        if (lineEnd == 0) lineEnd = width;  // the first word alone is longer than W
        result.line = std::string(text.substr(0, lineEnd));
        std::size_t restStart = lineEnd;
        while (restStart < text.size() && text[restStart] == ' ') ++restStart;
        result.rest = std::string(text.substr(restStart));
    }
    if (pad && result.line.size() < width) result.line.resize(width, ' ');
    return result;
}

}  // namespace session
