/*
 * Checks how index keys are made from text and how an index specification is split into a file
 * name and options. Each function is called directly with literal input and expected output,
 * without a file or a table. The key cases go from the sound code through the options to the
 * search key, which has to match what an index stores.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "store/index/index_spec.h"
#include "store/index/key_transform.h"
#include "store/index/plant_key.h"

namespace store::index {
namespace {

// Tymczak shows the rule for repeats: c and z share code 2 and count once, but the vowel before k
// lets a second 2 through, giving T522. An h separates in the same way (Ashcraft is A226), while a
// hyphen does not (B-b-d is B300). Short codes are filled up with zeros.
TEST(IndexKeys, SoundexCodes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Robert", "R163"}, {"Rupert", "R163"}, {"Tymczak", "T522"}, {"Pfister", "P236"},
        {"lee", "L000"},    {"", "0000"},       {"1abc", "1120"},    {"Ashcraft", "A226"},
        {"Bbbb", "B000"},   {"B-b-d", "B300"},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(Soundex(text), code) << text;
}

TEST(IndexKeys, MakeKeyAppliesTheOptions) {
    EXPECT_EQ(MakeKey({}, "Acer"), "Acer");
    EXPECT_EQ(MakeKey({.soundex = true}, "Acer"), "A260");
    // Descending turns each byte b into 255 - b, so that an ascending byte order runs backwards:
    // 00 becomes FF and 01 becomes FE.
    EXPECT_EQ(MakeKey({.descending = true}, std::string("\x00\x01\xFF", 3)), std::string("\xFF\xFE\x00", 3));
    EXPECT_EQ(MakeKey({.soundex = true, .descending = true}, "Acer"), "A260");  // the sound code alone
    // The search key does get both steps: the sound code first, then the complement, so 'A' (0x41)
    // becomes 0xBE.
    EXPECT_EQ(FindKeyFor({.soundex = true, .descending = true}, "Acer", 4), MakeKey({.descending = true}, "A260"));
    EXPECT_EQ(FindKeyFor({}, "ABCDEFG", 4), "ABCD");
}

TEST(IndexKeys, PlantKeyIsTheUpperCasedNameAndRightJustifiedRecordNumber) {
    const std::string name = std::string("Acer rubrum") + std::string(39, ' ');
    EXPECT_EQ(PlantKey(name, 12), "ACER RUBRUM" + std::string(39, ' ') + "    12");
    EXPECT_EQ(PlantKey(name, 12).size(), name.size() + kRecordNumberWidth);
    EXPECT_EQ(PlantKey(std::string("\x84", 1) + std::string(49, ' '), 123456).substr(0, 1), "\x8E");
    // Only the last six digits are kept, and leading zeros become spaces: 1,000,012 ends in the
    // same "    12" as record 12.
    EXPECT_EQ(PlantKey(name, 1'000'012), "ACER RUBRUM" + std::string(39, ' ') + "    12");
}

// Every byte, in the eight-byte steps and in the tail, is upper-cased as UpCaseChar does it.
TEST(IndexKeys, PlantKeyUpperCasesEveryByteWhereverItStands) {
    // The name has 50 bytes, six steps of eight and a tail of two. The positions are the edges of
    // the first two steps, the last byte of the sixth, and both tail bytes.
    for (const std::size_t at : {0u, 7u, 8u, 15u, 47u, 48u, 49u}) {
        for (int c = 1; c < 256; ++c) {
            // The characters ` { @ [ stand directly beside the letter ranges, so a range test that
            // is off by one changes them.
            std::string name = "abcdefghijklmnopqrstuvwxyz`{@[ az AZ 09 mixed Case";
            name[at] = static_cast<char>(c);
            std::string expected;
            for (const char b : name) expected += static_cast<char>(platform::UpCaseChar(static_cast<std::uint8_t>(b)));
            ASSERT_EQ(PlantKey(name, 7).substr(0, name.size()), expected) << "byte " << c << " at " << at;
        }
    }
}

TEST(IndexKeys, SpecOptionsAreTakenOutAnywhereAndAnyCase) {
    struct Case {
        std::string spec, name;
        bool cache, soundex, descending;
    };
    const Case cases[] = {
        {"plants.ind NOCACHE", "plants.ind", false, false, false},
        {"PLANTS.IND", "PLANTS.IND", true, false, false},
        {"a/b.ind soundex nocache  ", "a/b.ind", false, true, false},
        {"x DESCENDING NOCACHE", "x", false, false, true},
        {"   ", "", true, false, false},
    };
    // The name keeps its case and loses trailing spaces; caching is on unless NOCACHE is given.
    for (const Case& c : cases) {
        const IndexSpec spec = ParseIndexSpec(c.spec);
        EXPECT_EQ(spec.name, c.name) << c.spec;
        EXPECT_EQ(spec.cache, c.cache) << c.spec;
        EXPECT_EQ(spec.keys.soundex, c.soundex) << c.spec;
        EXPECT_EQ(spec.keys.descending, c.descending) << c.spec;
    }
    // The extension is added only where there is none, and an existing one keeps its case.
    EXPECT_EQ(IndexFilePath("/d/plants"), "/d/plants.IND");
    EXPECT_EQ(IndexFilePath("/d/plants.ind"), "/d/plants.ind");
}

}  // namespace
}  // namespace store::index
