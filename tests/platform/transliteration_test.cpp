/*
 * Checks how Unicode text becomes CP437, one character at a time through Nearest and as whole
 * UTF-8 strings through FromUtf8, which also counts what it had to replace.
 */
#include "platform/transliteration.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace platform {
namespace {

TEST(Transliteration, CharactersCp437LacksTakeTheirNearestForm) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'×', "x"},  {U'–', "-"},         {U'“', "\""},    {U'”', "\""},   {U'‘', "'"},
        {U'’', "'"},  {U'€', "EUR"},       {U'…', "..."},   {U'ő', "o"},    {U'č', "c"},
        {U'Œ', "OE"}, {U'é', "\x82"},      {U'É', "\x90"},  {U'ï', "\x8B"}, {U'A', "A"},  // CP437's own stay
        {U'中', ""},  {U'\U0001F600', ""}, {U'\u0085', ""},  // no form at all
    };
    Cp437Transliterator nearest;
    for (const auto& [cp, form] : cases) EXPECT_EQ(nearest.Nearest(cp), form) << static_cast<unsigned>(cp);
}

TEST(Transliteration, TheFormsDoNotDependOnTheProgramsLocale) {
    // Copied into a string, because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        // A new object for each locale, so that its construction also runs under that locale.
        EXPECT_EQ(Cp437Transliterator().Nearest(U'ł'), "l") << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Transliteration, TextFromUtf8CountsWhatWasReplaced) {
    Cp437Transliterator nearest;
    const auto kept = nearest.FromUtf8("Échinacée, naïve café");
    // The literal is split because a hex escape takes in every hex digit that follows, such as the
    // "c" after \x90.
    EXPECT_EQ(kept.text,
              "\x90"
              "chinac\x82"
              "e, na\x8Bve caf\x82");
    EXPECT_EQ(kept.replaced, 0u);
    const auto hybrid = nearest.FromUtf8("Abelia × grandiflora – “Edward Goucher” 5 €");
    EXPECT_EQ(hybrid.text, "Abelia x grandiflora - \"Edward Goucher\" 5 EUR");
    // Characters are counted, not output bytes: the cross, the dash, two quotes and the euro sign
    // make 5, though "EUR" is three letters.
    EXPECT_EQ(hybrid.replaced, 5u);
    // A character without a form, a malformed byte and a cut-off sequence each leave a "?".
    const auto lost = nearest.FromUtf8(
        "a中b\xFF"
        "c\xE2\x82");
    EXPECT_EQ(lost.text, "a?b?c?");
    EXPECT_EQ(lost.replaced, 3u);
}

}  // namespace
}  // namespace platform
