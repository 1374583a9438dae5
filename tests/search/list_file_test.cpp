// The list file format: the bytes written, and the lines read back from files written on
// any system, fed in pieces of every size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/string_collection.h"
#include "search/list_file.h"
#include "support/split_lines.h"

namespace search {
namespace {

using Lines = std::vector<std::string>;

// Feeds the bytes to the line reader in chunks of the given size, under the rules for list files.
Lines Split(std::string_view bytes, std::size_t piece) {
    return testing_support::SplitInPieces(kListLines, bytes, piece);
}

TEST(ListFile, NamesAreWrittenOnePerLineEachEndedByCrLf) {
    TStringCollection names;
    // Inserted out of order on purpose: the sorted output comes from the collection.
    for (const char* name : {"Ilex opaca", "Acer rubrum", "Bola tiru"}) names.Insert(name);
    EXPECT_EQ(ListFileBytes(names), "Acer rubrum\r\nBola tiru\r\nIlex opaca\r\n");
    // An empty list gives no bytes at all, not a lone line end.
    EXPECT_EQ(ListFileBytes(TStringCollection()), "");
}

TEST(ListFile, LinesEndAtCrLfCrOrLfAndEmptyOnesAreSkipped) {
    // Of the 300 characters 255 are kept; the other 45 are dropped and do not start a second line.
    const std::string longLine(300, 'x');
    // The text with a zero byte is built with an explicit length, since a plain literal would end
    // there. Its length of 6 takes in the CR but not the LF.
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"CR LF", "Acer\r\nIlex\r\n", {"Acer", "Ilex"}},
        {"LF alone", "Acer\nIlex\n", {"Acer", "Ilex"}},
        {"CR alone", "Acer\rIlex\r", {"Acer", "Ilex"}},
        {"mixed, no end on the last", "Acer\r\nIlex\nQuercus\rZelkova", {"Acer", "Ilex", "Quercus", "Zelkova"}},
        {"empty lines", "\r\n\r\nAcer\n\n\r\rIlex\r\n\r\n", {"Acer", "Ilex"}},
        {"blanks kept", " Acer \r\n", {" Acer "}},
        {"cut at 255", longLine + "\r\nAcer\r\n", {std::string(255, 'x'), "Acer"}},
        {"bytes that are no text", std::string("A\0c\xFF\x1A\r\n", 6), {std::string("A\0c\xFF\x1A", 5)}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        // Pieces of one byte part every CR from its LF, which must still count as one line end.
        // Size plus one delivers everything at once and stays above zero for empty input.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.bytes.size() + 1}) {
            EXPECT_EQ(Split(c.bytes, piece), c.lines) << c.what << ", pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace search
