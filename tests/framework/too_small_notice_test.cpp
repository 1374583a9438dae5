// The notice of a terminal too small for the screen: whole at every width, each line within
// the terminal, sizes not split, and none at 80 x 25 or more.
#include <gtest/gtest.h>

#include <string>

#include "framework/drivers/too_small_notice.h"

namespace {

// The words of the lines, one blank between them.
std::string Joined(const std::vector<std::string>& lines) {
    std::string words;
    for (const std::string& line : lines) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!words.empty()) words += ' ';
        words += line.substr(first);
    }
    return words;
}

TEST(TooSmallNotice, IsWholeAtEveryWidth) {
    for (const int columns : {79, 70, 40, 20, 14}) {
        const std::vector<std::string> lines = TooSmallNotice(columns, 20);
        EXPECT_EQ(Joined(lines), "This program needs a terminal of at least 80 x 25 characters (now " +
                                     std::to_string(columns) + " x 20).")
            << columns;
        for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), columns) << line;
    }
    // A size is not split between two lines.
    const std::vector<std::string> narrow = TooSmallNotice(70, 20);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_NE(narrow[1].find("(now 70 x 20)."), std::string::npos) << narrow[1];
    EXPECT_EQ(Joined(TooSmallNotice(80, 24)),
              "This program needs a terminal of at least 80 x 25 characters (now 80 x 24).");
}

TEST(TooSmallNotice, NoneOnATerminalLargeEnough) {
    EXPECT_TRUE(TooSmallNotice(80, 25).empty());
    EXPECT_TRUE(TooSmallNotice(132, 50).empty());
}

}  // namespace
