/*
 * Builds a short code from a plant name in stages: filter the letters, drop the hybrid sign, split
 * into words, reorder each word's letters, then take a few from the front of each. "Rosa X alba"
 * becomes "ROSA ALBA", its words become "RSAO" and "ALBA", and the code is "RSA" + "AL" = "RSAAL".
 */
#include "editing/id_code.h"

#include <vector>

#include "session/text.h"

namespace editing {
namespace {

constexpr std::size_t kMaxWords = 4;

// Dropped characters leave no gap: "Half-hardy" becomes the single word "HALFHARDY".
std::string LettersAndBlanks(std::string_view name) {
    std::string kept;
    for (const char c : session::UpCaseText(name)) {
        if ((c >= 'A' && c <= 'Z') || c == ' ') kept += c;
    }
    return kept;
}

void RemoveHybridSign(std::string& text) {
    // One blank stays behind to keep the neighbouring words apart. An X that opens the name has no
    // blank before it and is kept as a word.
    if (const std::size_t at = text.find(" X "); at != std::string::npos) text.erase(at, 2);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (words.size() < kMaxWords) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos) break;
        const std::size_t end = text.find(' ', at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // After the last word this is npos, and the next search then ends the loop.
        at = end;
    }
    return words;
}

bool IsVowel(char c) { return std::string_view("AEIOUY").find(c) != std::string_view::npos; }

// The first letter, the consonants of the rest in order, its vowels in reverse order.
std::string Abbreviated(const std::string& word) {
    std::string consonants;
    std::string vowels;
    // Runs from the last letter down to index 1, so the first letter is never taken twice.
    for (std::size_t i = word.size(); i-- > 1;) {
        if (IsVowel(word[i])) vowels += word[i];
    }
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (!IsVowel(word[i])) consonants += word[i];
    }
    return word.substr(0, 1) + consonants + vowels;
}

// A missing word gives an empty string, and a short word gives all it has.
std::string Head(const std::vector<std::string>& abbreviated, std::size_t word, std::size_t count) {
    return word < abbreviated.size() ? abbreviated[word].substr(0, count) : std::string();
}

}  // namespace

std::string MakeIdCode(std::string_view plantName) {
    std::string text = LettersAndBlanks(plantName);
    RemoveHybridSign(text);
    std::vector<std::string> abbreviated;
    for (const std::string& word : Words(text)) abbreviated.push_back(Abbreviated(word));
    std::string code = Head(abbreviated, 0, 3) + Head(abbreviated, 1, 2);
    if (abbreviated.size() == 3) code += Head(abbreviated, 2, 2);
    if (abbreviated.size() == 4) code += Head(abbreviated, 2, 1) + Head(abbreviated, 3, 1);
    return code;
}

}  // namespace editing
