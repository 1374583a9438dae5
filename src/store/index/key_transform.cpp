/*
 * Turns key text into the bytes an index stores and searches by. Record keys go through
 * ApplyKeyOptions, in place or on MakeKey's copy; search text goes through FindKeyFor, which also
 * limits the length. Both paths share the sound coding and the byte complement.
 */
#include "store/index/key_transform.h"

#include <array>

namespace store::index {

namespace {

bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

char DigitOf(unsigned char letter) {
    //                               ABCDEFGHIJKLMNOPQRSTUVWXYZ
    static constexpr std::string_view kDigits = "01230120022455012623010202";
    return kDigits[letter - 'A'];
}

void ComplementInPlace(std::string* text) {
    for (char& c : *text) c = static_cast<char>(255 - static_cast<unsigned char>(c));
}

}  // namespace

std::string Soundex(std::string_view text) {
    std::string code = "0000";
    if (text.empty()) return code;
    const unsigned char first = Upper(static_cast<unsigned char>(text[0]));
    code[0] = static_cast<char>(first);
    std::size_t filled = 1;
    char previous = IsLetter(first) ? DigitOf(first) : '0';
    for (std::size_t i = 1; i < text.size() && filled < kSoundexLength; ++i) {
        const unsigned char c = Upper(static_cast<unsigned char>(text[i]));
        if (!IsLetter(c)) continue;
        const char digit = DigitOf(c);
        // A digit equal to the one before it is dropped, while a vowel's 0 separates repeats:
        // "Jackson" gives J, 2 for c, nothing for k and s, then 5 for n, so J250 with the last 0
        // left as padding.
        if (digit != previous && digit != '0') code[filled++] = digit;
        previous = digit;
    }
    return code;
}

std::string MakeKey(const KeyOptions& options, std::string_view rawKey) {
    std::string key(rawKey);
    ApplyKeyOptions(options, &key);
    return key;
}

void ApplyKeyOptions(const KeyOptions& options, std::string* key) {
    if (options.soundex) {
        *key = Soundex(*key);
    } else if (options.descending) {
        // 'A' (65) becomes 190 and 'B' (66) becomes 189, so B sorts first.
        ComplementInPlace(key);
    }
}

std::string FindKeyFor(const KeyOptions& options, std::string_view text, std::size_t keyLength) {
    std::string key = options.soundex ? Soundex(text) : std::string(text);
    if (options.descending) ComplementInPlace(&key);
    // Shorter text is not padded, so it can still match as a prefix.
    if (key.size() > keyLength) key.resize(keyLength);
    return key;
}

}  // namespace store::index
