/*
 * Joins random syllables into names; all draws share one generator, so an added or reordered draw
 * changes the names that follow.
 */
#include "plant_names.h"

#include <array>
#include <string_view>

namespace bench_index {

namespace {

constexpr std::array<std::string_view, 24> kSyllables = {
    "ac", "er", "qu", "er", "cus", "bet", "ul", "a", "pi", "nus", "ma", "lus",
    "sal", "ix", "ro", "sa", "til", "ia", "ul", "mus", "fra", "xi", "lar", "ix"};

}  // namespace

std::string PlantNames::Word(int syllables) {
    std::string word;
    for (int i = 0; i < syllables; ++i) word += kSyllables[random_() % kSyllables.size()];
    return word;
}

std::string PlantNames::Next() {
    std::string genus = Word(2 + static_cast<int>(random_() % 3));
    // Relies on every syllable being non-empty and starting with a lowercase ASCII letter.
    genus[0] = static_cast<char>(genus[0] - 'a' + 'A');
    std::string name = genus + " " + Word(2 + static_cast<int>(random_() % 4));
    if (random_() % 3 == 0) name += " '" + Word(2) + "'";
    // The longest name now is 12 + 1 + 15 + 9 = 37 characters, so this cuts only if syllables or
    // counts grow.
    return name.substr(0, 50);
}

}  // namespace bench_index
