// The records of a file split ahead on a worker thread: the same records, in the same order
// and with the same replaced values, as the reader gives them directly, each value in its
// field (cut to its width), the plant name trimmed after its cut.
#include "interchange/import_split_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/text.h"
#include "store/record_schema.h"
#include "store/table/record_view.h"

namespace interchange {
namespace {

const store::table::TableLayout& Layout() { return store::PlantLayout(store::DataKind::Landscape); }

// The values as their record's fields should hold them.
DelimitedValues AsStored(DelimitedValues values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto width = static_cast<std::size_t>(Layout().fields[i].width);
        if (values[i].size() > width) values[i].resize(width);
    }
    values[0] = session::TrimText(values[0]);
    return values;
}

struct Split {
    std::vector<DelimitedValues> records;
    std::vector<std::int64_t> replaced;  // values of each record
};

Split Direct(const std::string& bytes, bool utf8) {
    DelimitedReader reader(',', utf8);
    Split split;
    std::int64_t before = 0;
    const RecordSink keep = [&](const DelimitedValues& values) {
        split.records.push_back(AsStored(values));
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
    SplitAhead ahead(',', utf8, Layout());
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
            std::vector<std::uint8_t> buffer = records.records[i].buffer;
            const store::table::RecordView record(Layout(), buffer);
            DelimitedValues fields;
            for (std::size_t f = 0; f < fields.size(); ++f) fields[f] = record.FieldText(static_cast<int>(f + 1));
            split.records.push_back(fields);
            split.replaced.push_back(records.records[i].replacedValues);
        }
    }
    return split;
}

TEST(SplitAhead, GivesTheReadersRecordsInOrderWhateverTheBlocks) {
    std::string file = "PLANTNAME,COMMONNAME\r\n";  // the field names give no record
    file += "  " + std::string(60, 'n') + "," + std::string(80, 'c') + "\r\n";  // cut, then trimmed
    for (int i = 0; i < 2000; ++i) {
        file += "Name " + std::to_string(i) + (i % 7 == 0 ? ",M\xC3\xBCller \xE4\xB8\xAD,\xE2\x82\xAC" : ",plain") +
                ",\"a,b\"\r\n";
        if (i % 100 == 0) file += " , ,\r\n";  // holds nothing
    }
    file += "last without a line end";
    for (const bool utf8 : {false, true}) {
        const Split direct = Direct(file, utf8);
        ASSERT_EQ(direct.records.size(), 2002u);
        EXPECT_EQ(direct.records[0][0], std::string(48, 'n'));
        EXPECT_EQ(direct.replaced[1], utf8 ? 2 : 0);  // two values of the first numbered record
        for (const std::size_t block : {std::size_t{1}, std::size_t{100}, std::size_t{64} * 1024}) {
            const Split ahead = Ahead(file, utf8, block);
            EXPECT_EQ(ahead.records, direct.records) << "utf8 " << utf8 << ", blocks of " << block;
            EXPECT_EQ(ahead.replaced, direct.replaced) << "utf8 " << utf8 << ", blocks of " << block;
        }
    }
}

TEST(SplitAhead, CanBeLeftWithBlocksNotTaken) {
    SplitAhead ahead(',', false, Layout());
    ahead.Give("a\r\nb\r\n");
    ahead.Give("c\r\n");
    EXPECT_EQ(ahead.Take().size, 2u);
    // Destroyed with a block still handed over: the worker stops and is joined.
}

}  // namespace
}  // namespace interchange
