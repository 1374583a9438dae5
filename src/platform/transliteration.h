// Cp437Transliterator: text from outside (typed, pasted, imported) in code page 437 without
// losing what CP437 lacks. A character CP437 has is itself; another gets its nearest CP437
// form through glibc's iconv transliteration ("×" x, "–" -, curly quotes plain ones,
// "€" EUR, "ő" o), with the tables of the C.UTF-8 locale whatever the program's locale, so
// the result is the same in every environment. The converter is opened on the first
// character that needs it and closed with the object; keep one object for a whole text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Cp437Transliterator {
public:
    Cp437Transliterator() = default;
    ~Cp437Transliterator();
    Cp437Transliterator(const Cp437Transliterator&) = delete;
    Cp437Transliterator& operator=(const Cp437Transliterator&) = delete;

    // The CP437 form of cp; empty when it has none (a CJK ideograph, an emoji, a C1 control).
    std::string Nearest(char32_t cp);

    struct Converted {
        std::string text;
        std::size_t replaced = 0;  // characters that were not CP437's own
    };
    // UTF-8 text (valid or not: a malformed byte counts as a character without a form) in
    // CP437, each character in its Nearest form, "?" for one that has none.
    Converted FromUtf8(std::string_view utf8);

private:
    bool Open();
    void* converter_ = nullptr;  // iconv_t, opened on demand
    void* locale_ = nullptr;  // locale_t of the transliteration tables
    bool failed_ = false;  // the converter cannot be had here: no near forms
};

}  // namespace platform
