#include "store/index/plant_key.h"

#include <algorithm>
#include <array>
#include <charconv>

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
    // Names are nearly always plain ASCII, which a loop the compiler vectorises upper-cases;
    // any other byte sends the name through the full table.
    bool beyondAscii = false;
    for (std::size_t i = 0; i < nameField.size(); ++i) {
        const auto c = static_cast<unsigned char>(nameField[i]);
        beyondAscii |= c >= 0x80;
        out[i] = static_cast<char>(static_cast<unsigned char>(c - 'a') < 26 ? c - ('a' - 'A') : c);
    }
    if (beyondAscii) {
        const auto& upper = UpperCase();
        for (std::size_t i = 0; i < nameField.size(); ++i) out[i] = upper[static_cast<unsigned char>(nameField[i])];
    }
    out = std::fill_n(out + nameField.size(), padding, ' ');
    std::copy(digits, digits + length, out);
}

}  // namespace store::index
