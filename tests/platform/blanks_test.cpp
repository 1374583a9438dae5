/*
 * Checks that trimming takes off spaces at the ends and nothing else: inner blanks and tabs stay,
 * and a text of blanks alone becomes empty.
 */
#include "platform/blanks.h"

#include <gtest/gtest.h>

namespace {

TEST(Blanks, OnlyCode32IsTrimmed) {
    struct Case {
        std::string_view text, both, right;
    };
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"a", "a", "a"},
        {"  a b  ", "a b", "  a b"},
        {"\ta\t ", "\ta\t", "\ta\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::TrimBlanks(c.text), c.both) << '"' << c.text << '"';
        EXPECT_EQ(platform::TrimBlanksRight(c.text), c.right) << '"' << c.text << '"';
    }
}

}  // namespace
