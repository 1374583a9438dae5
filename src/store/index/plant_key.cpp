#include "store/index/plant_key.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/codepage.h"

namespace store::index {

namespace {

// UpCaseChar for every byte, so that a name is upper-cased by one lookup per character.
const std::array<char, 256>& UpperCase() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            t[static_cast<std::size_t>(c)] = static_cast<char>(platform::UpCaseChar(static_cast<std::uint8_t>(c)));
        }
        return t;
    }();
    return table;
}

// Upper-cases a..z of text into out, eight bytes to a step: a byte of 'a'..'z' has the 0x80
// bit set in (byte + 0x1f) and clear in (byte + 0x05), and loses 0x20. The sums cannot carry
// into the next byte while every byte is below 0x80; false (out unfinished) when one is not.
bool UpCaseAscii(std::string_view text, char* out) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = kOnes * 0x80;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & kHighBits) return false;
        const std::uint64_t lower = (word + kOnes * 0x1f) & ~(word + kOnes * 0x05) & kHighBits;
        word ^= lower >> 2;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) return false;
        out[i] = static_cast<char>(static_cast<unsigned>(c - 'a') < 26u ? c - ('a' - 'A') : c);
    }
    return true;
}

}  // namespace

std::string PlantKey(std::string_view nameField, std::int32_t recordNumber) {
    std::string key;
    MakePlantKey(nameField, recordNumber, &key);
    return key;
}

void MakePlantKey(std::string_view nameField, std::int32_t recordNumber, std::string* key) {
    // Record numbers of a million and more keep their last six digits, so the key keeps
    // its length; records whose keys then coincide are told apart by the index's
    // record numbers.
    char digits[16];
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, recordNumber % 1'000'000).ptr - digits);
    const std::size_t padding = length < kRecordNumberWidth ? kRecordNumberWidth - length : 0;
    key->resize(nameField.size() + padding + length);
    char* out = key->data();
    // Names are nearly always plain ASCII, which is upper-cased eight bytes at a time; any
    // other byte sends the name through the full table.
    if (!UpCaseAscii(nameField, out)) {
        const auto& upper = UpperCase();
        for (std::size_t i = 0; i < nameField.size(); ++i) out[i] = upper[static_cast<unsigned char>(nameField[i])];
    }
    out = std::fill_n(out + nameField.size(), padding, ' ');
    std::copy(digits, digits + length, out);
}

}  // namespace store::index
