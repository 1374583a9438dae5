// The records of a file split ahead on a worker thread: the same records, in the same order
// and with the same replaced values, as the reader gives them directly.
#include "interchange/import_split_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interchange {
namespace {

struct Split {
    std::vector<DelimitedValues> records;
    std::vector<std::int64_t> replaced;  // values of each record
};

Split Direct(const std::string& bytes, bool utf8) {
    DelimitedReader reader(',', utf8);
    Split split;
    std::int64_t before = 0;
    const RecordSink keep = [&](const DelimitedValues& values) {
        split.records.push_back(values);
        split.replaced.push_back(reader.ReplacedValues() - before);
        before = reader.ReplacedValues();
        return true;
    };
    EXPECT_TRUE(reader.Feed(bytes, keep));
    EXPECT_TRUE(reader.Finish(keep));
    return split;
}

// Hands the bytes over in blocks of `block` bytes, up to kBlocksAhead ahead, as the import does.
Split Ahead(const std::string& bytes, bool utf8, std::size_t block) {
    SplitAhead ahead(',', utf8);
    Split split;
    std::size_t given = 0;
    std::size_t at = 0;
    bool ended = false;
    while (!ended || given > 0) {
        while (!ended && given < SplitAhead::kBlocksAhead) {
            const std::string piece = bytes.substr(std::min(at, bytes.size()), block);
            at += block;
            ended = piece.empty();
            ahead.Give(piece);
            ++given;
        }
        const SplitAhead::Records& records = ahead.Take();
        --given;
        for (std::size_t i = 0; i < records.size; ++i) {
            split.records.push_back(records.records[i].values);
            split.replaced.push_back(records.records[i].replacedValues);
        }
    }
    return split;
}

TEST(SplitAhead, GivesTheReadersRecordsInOrderWhateverTheBlocks) {
    std::string file = "PLANTNAME,COMMONNAME\r\n";  // the field names give no record
    for (int i = 0; i < 2000; ++i) {
        file += "Name " + std::to_string(i) + (i % 7 == 0 ? ",M\xC3\xBCller \xE4\xB8\xAD,\xE2\x82\xAC" : ",plain") +
                ",\"a,b\"\r\n";
        if (i % 100 == 0) file += " , ,\r\n";  // holds nothing
    }
    file += "last without a line end";
    for (const bool utf8 : {false, true}) {
        const Split direct = Direct(file, utf8);
        ASSERT_EQ(direct.records.size(), 2001u);
        EXPECT_EQ(direct.replaced[0], utf8 ? 2 : 0);  // two values of the first record
        for (const std::size_t block : {std::size_t{1}, std::size_t{100}, std::size_t{64 * 1024}}) {
            const Split ahead = Ahead(file, utf8, block);
            EXPECT_EQ(ahead.records, direct.records) << "utf8 " << utf8 << ", blocks of " << block;
            EXPECT_EQ(ahead.replaced, direct.replaced) << "utf8 " << utf8 << ", blocks of " << block;
        }
    }
}

TEST(SplitAhead, CanBeLeftWithBlocksNotTaken) {
    SplitAhead ahead(',', false);
    ahead.Give("a\r\nb\r\n");
    ahead.Give("c\r\n");
    EXPECT_EQ(ahead.Take().size, 2u);
    // Destroyed with a block still handed over: the worker stops and is joined.
}

}  // namespace
}  // namespace interchange
