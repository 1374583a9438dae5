// The history block's contract: add, order, per-list replacement, overflow of the whole
// block, clear, and the stored image byte for byte.
#include <gtest/gtest.h>

#include "framework/history_block.h"

namespace {

// Checks THistoryBlock against images put together by hand, so that the stored format is pinned
// down apart from the class that writes it. One helper builds an entry as a zero byte, the list
// number, a one-byte length and the text; the other puts the byte count in front of a whole block.
// The tests add entries and read them back by list, compare images, fill the block until old
// entries fall out, and load damaged images. Each case starts from a fresh block, so no case
// depends on another.
std::string Entry(std::uint8_t list, std::string_view text) {
    std::string e;
    e += '\0';
    e += static_cast<char>(list);
    e += static_cast<char>(text.size());
    e += text;
    return e;
}

// The count is 16 bits, low byte first, and does not include itself: a block of 8 bytes begins 08
// 00, one of 8192 bytes 00 20.
std::string Image(std::string_view block) {
    std::string out;
    out += static_cast<char>(block.size() & 0xFF);
    out += static_cast<char>(block.size() >> 8);
    return out + std::string(block);
}

TEST(HistoryBlock, ContractCases) {
    struct Add {
        std::uint8_t list;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        std::uint8_t list;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"newest first", {{105, "Tree"}, {105, "Shrub"}, {105, "Vine"}}, 105, {"Vine", "Shrub", "Tree"}},
        {"an equal entry moves to the top", {{105, "A"}, {105, "B"}, {105, "A"}}, 105, {"A", "B"}},
        {"equality is case-sensitive", {{105, "a"}, {105, "A"}}, 105, {"A", "a"}},
        {"an equal entry of another list stays", {{105, "A"}, {106, "A"}}, 105, {"A"}},
        {"empty texts are never added", {{105, ""}, {105, "X"}, {105, ""}}, 105, {"X"}},
        {"lists are separate", {{105, "A"}, {106, "B"}, {105, "C"}}, 106, {"B"}},
        {"list 0 is no list", {{0, "A"}}, 0, {}},
    };
    for (const Case& c : cases) {
        THistoryBlock block;
        // Adds run from oldest to newest, while the expected list reads newest first.
        for (const Add& a : c.adds) block.Add(a.list, a.text);
        EXPECT_EQ(block.Entries(c.list), c.expected) << c.name;
        EXPECT_EQ(block.Count(c.list), c.expected.size()) << c.name;
        // Index 0 exists only when the list has an entry, which the list 0 case does not.
        if (!c.expected.empty()) {
            EXPECT_EQ(block.Entry(c.list, 0), c.expected[0]) << c.name;
        }
    }
}

TEST(HistoryBlock, ImageIsTheBlockNewestFirst) {
    THistoryBlock block;
    block.Add(105, "Tree");
    block.Add(200, "Aceraceae");
    block.Add(105, "Shrub");
    // Entries of both lists share one sequence in order of adding. The sizes are 1 + 8 + 12 + 7 =
    // 28, so the count bytes are 1C 00.
    const std::string expected = Image(std::string(1, '\0') + Entry(105, "Shrub") + Entry(200, "Aceraceae") + Entry(105, "Tree"));
    EXPECT_EQ(block.Image(), expected);
    // An empty block still stores its start marker, so its count is 1 and not 0.
    EXPECT_EQ(THistoryBlock().Image(), Image(std::string(1, '\0')));

    THistoryBlock loaded;
    ASSERT_EQ(loaded.Load(expected), THistoryStatus::Ok);
    EXPECT_EQ(loaded.Image(), expected);
    EXPECT_EQ(loaded.Entries(105), (std::vector<std::string>{"Shrub", "Tree"}));
}

TEST(HistoryBlock, OverflowDropsTheOldestEntriesOfTheWholeBlock) {
    THistoryBlock block;  // 8192 bytes
    // 100-character texts cost 103 bytes; the block holds (8191 - 1) / 103 = 79 of them.
    for (int i = 0; i < 100; ++i) {
        // The suffixes 100 to 199 keep each text at 100 characters and make all of them different,
        // so no add replaces an equal entry and only overflow lowers the count.
        block.Add(static_cast<std::uint8_t>(i % 2 == 0 ? 105 : 106), std::string(97, 'x') + std::to_string(100 + i));
        EXPECT_LE(block.Used(), 8191u);
    }
    EXPECT_EQ(block.Count(105) + block.Count(106), 79u);
    EXPECT_EQ(block.Entry(105, 0), std::string(97, 'x') + "198");
    // The oldest left is number 21 (100 - 79), whatever its list.
    EXPECT_EQ(block.Entries(106).back(), std::string(97, 'x') + "121");
    const std::string image = block.Image();
    EXPECT_LE(image.size(), 8193u);
    THistoryBlock loaded;
    ASSERT_EQ(loaded.Load(image), THistoryStatus::Ok);
    EXPECT_EQ(loaded.Image(), image);
    // A 255-character text is cut to 255 and still fits after drops.
    block.Add(107, std::string(300, 'y'));
    // 255 is the most the one-byte length can express. The entry costs 258 bytes on top of 1 + 79
    // * 103 = 8138, so at least two old entries have to go.
    EXPECT_EQ(block.Entry(107, 0), std::string(255, 'y'));
    block.Clear();
    EXPECT_EQ(block.Used(), 1u);
    EXPECT_TRUE(block.Entries(105).empty());
}

TEST(HistoryBlock, DamagedImagesLeaveTheBlockEmpty) {
    const std::string good = std::string(1, '\0') + Entry(105, "Tree");
    struct Case {
        const char* name;
        std::string image;
        THistoryStatus status;
    };
    std::string tooLarge = Image(std::string(8192, '\0'));
    // For the short image, the count says 8 but only 4 bytes follow it. For the last case the
    // count matches the 7 bytes present, but the entry claims 4 characters where 3 are left.
    const std::vector<Case> cases = {
        {"no count", std::string(1, '\x05'), THistoryStatus::Truncated},
        {"shorter than the count", Image(good).substr(0, 6), THistoryStatus::Truncated},
        {"count beyond the block", tooLarge, THistoryStatus::TooLarge},
        {"bad start marker", Image("\x01" + Entry(105, "Tree")), THistoryStatus::Damaged},
        {"bad entry header", Image(std::string(1, '\0') + "\x01\x69\x04Tree"), THistoryStatus::Damaged},
        {"list number 0", Image(std::string(1, '\0') + Entry(0, "Tree")), THistoryStatus::Damaged},
        {"empty entry", Image(std::string(1, '\0') + Entry(105, "")), THistoryStatus::Damaged},
        {"entry past the count", Image(good.substr(0, good.size() - 1)), THistoryStatus::Damaged},
    };
    for (const Case& c : cases) {
        THistoryBlock block;
        // Old content shows that a failed load empties the block instead of leaving it as it was.
        block.Add(110, "kept?");
        EXPECT_EQ(block.Load(c.image), c.status) << c.name;
        EXPECT_EQ(block.Used(), 1u) << c.name;
    }
    THistoryBlock block;
    // The explicit length keeps both zero bytes, which a plain literal would lose. A count of 0
    // loads although no start marker follows.
    EXPECT_EQ(block.Load(std::string("\0\0", 2)), THistoryStatus::Ok);
}

}  // namespace
