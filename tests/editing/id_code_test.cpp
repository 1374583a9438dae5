// MakeIdCode over every example of its rules: abbreviation, the hybrid sign, word counts,
// vowels moved to the end, and what the filter drops.
#include <gtest/gtest.h>

#include "editing/id_code.h"

namespace editing {
namespace {

struct IdCodeCase {
    const char* name;
    const char* code;
};

TEST(MakeIdCode, AbbreviatesTheFirstWordsOfTheName) {
    const IdCodeCase cases[] = {
        {"Bola tiru", "BLATR"},  // BLAO + TRUI
        {"Bola x tiru", "BLATR"},  // the hybrid sign goes with one blank
        {"Kanu velo ria", "KNUVLRA"},  // 3 + 2 + 2
        {"Kanu velo ria demo", "KNUVLRD"},  // 3 + 2 + 1 + 1
        {"Kanu velo ria demo fifth", "KNUVLRD"},
        {"Tauia rusk", "TAIRS"},  // no consonant after T: the vowels reversed
        {"Oa", "OA"},
        {"Abcdef", "ABC"},
        {"1234 '-'", ""},
        {"", ""},
        {"Bola 'tiru'", "BLATR"},
        {"  bola   tiru  ", "BLATR"},  // runs of blanks are one separator
        {"X bola tiru", "XBLTR"},  // an X at the start is a word
        {"Bola tiru x", "BLATRX"},  // and at the end
        {"Bola x tiru x demo", "BLATRXD"},  // only the first sign goes
        {"Max tiru", "MXATR"},  // an X inside a word stays
        {"B\x84la tiru", "BLATR"},  // a CP437 letter upper-cases to one the filter drops
    };
    for (const IdCodeCase& c : cases) EXPECT_EQ(MakeIdCode(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace editing
