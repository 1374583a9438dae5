/*
 * Checks that an index file whose bytes break a rule of the format is refused when it is opened,
 * with the right reason in the message. The tests build a good file from sorted keys, patch or cut
 * its bytes and then use it through OpenTree or MustOpen, so the builder's node layout decides
 * which offsets they touch. One test cuts the file only after the open, and another calls
 * CheckIndexStructure directly to choose how nodes are read and what work runs alongside the walk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "index_fixture.h"
#include "store/index/find_many.h"
#include "store/index/open_check.h"

namespace store::index::testing {
namespace {

using store::table::kIndexCorrupted;
using store::table::kIndexVersionMismatch;
using testing_support::TempDir;

constexpr std::size_t kKey = 3;
// Byte offsets of a node's fields. The key's length byte follows at 20 and the key itself at 21,
// which is where two of the cases below write. Offsets patched in node 0 belong to the header
// instead.
constexpr std::size_t kRecord = 0, kNumber = 4, kRight = 8, kLeft = 12, kParent = 16;

// The seven-record tree: node 1 (4th key) over 2 and 3; 2 over 4 and 5; 3 over 6 and 7.
std::vector<std::string> SevenKeys() { return {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"}; }

struct Damage {
    std::string what;
    std::function<void(std::string&)> apply;
    store::table::TableCode code;
    std::string reason;  // the text in parentheses, empty for other messages
    std::int32_t tableRecords = 7;
};

TEST(IndexOpenCheck, DamagedFilesAreRefused) {
    // Nodes 4, 2, 5, 1, 6, 3, 7 hold AAA to GGG in that order, and record n has the nth key.
    // Pointing node 2's right link at 4 passes the parent test, since 4 does name 2 as its parent,
    // and is caught as a second visit. Writing Z into node 4 gives ZAA, which may not stand left
    // of BBB. Cutting off node 7 leaves six keys for a count of seven but also makes record 6 the
    // last, so the count has to be compared before the last record.
    const std::vector<Damage> cases = {
        {"signature", [](std::string& b) { b[1] = 'X'; }, kIndexVersionMismatch, ""},
        {"record count", [](std::string& b) { PatchInt32(b, kKey, 0, 13, 8); }, kIndexCorrupted, ""},
        {"short header", [](std::string& b) { b.resize(20); }, kIndexCorrupted, "Invalid node size"},
        {"key length over 100", [](std::string& b) { b[10] = 101; }, kIndexCorrupted, "Invalid node size"},
        {"partial node", [](std::string& b) { b.pop_back(); }, kIndexCorrupted, "Invalid file length"},
        {"stored node number", [](std::string& b) { PatchInt32(b, kKey, 5, kNumber, 6); },
         kIndexCorrupted, "Invalid node number"},
        {"key length byte", [](std::string& b) { b[5 * NodeSize(kKey) + 20] = 4; },
         kIndexCorrupted, "Key length byte mismatch"},
        {"link outside the file", [](std::string& b) { PatchInt32(b, kKey, 4, kLeft, 99); },
         kIndexCorrupted, "Node link outside the file"},
        {"negative link", [](std::string& b) { PatchInt32(b, kKey, 4, kRight, -1); },
         kIndexCorrupted, "Node link outside the file"},
        {"parent field", [](std::string& b) { PatchInt32(b, kKey, 5, kParent, 3); },
         kIndexCorrupted, "Parent link mismatch"},
        {"root with a parent", [](std::string& b) { PatchInt32(b, kKey, 1, kParent, 2); },
         kIndexCorrupted, "Parent link mismatch"},
        {"cycle back to an ancestor", [](std::string& b) { PatchInt32(b, kKey, 4, kLeft, 2); },
         kIndexCorrupted, "Parent link mismatch"},
        {"both children the same",
         [](std::string& b) { PatchInt32(b, kKey, 2, kRight, 4); }, kIndexCorrupted, "Cycle in tree"},
        {"keys out of order", [](std::string& b) { b[4 * NodeSize(kKey) + 21] = 'Z'; },
         kIndexCorrupted, "Keys out of order"},
        {"record beyond the table", [](std::string& b) { PatchInt32(b, kKey, 6, kRecord, 8); },
         kIndexCorrupted, "Record number out of range"},
        {"record twice", [](std::string& b) { PatchInt32(b, kKey, 6, kRecord, 7); },
         kIndexCorrupted, "Record number repeated"},
        {"first record", [](std::string& b) { PatchInt32(b, kKey, 0, 2, 2); },
         kIndexCorrupted, "First/last record mismatch"},
        {"last record", [](std::string& b) { PatchInt32(b, kKey, 0, 6, 6); },
         kIndexCorrupted, "First/last record mismatch"},
        {"lost subtree", [](std::string& b) { PatchInt32(b, kKey, 3, kRight, 0); },
         kIndexCorrupted, "Key count mismatch"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        TempDir dir;
        const std::string path = BuildFile(dir, SevenKeys(), kKey);
        std::string bytes = ReadAll(path);
        d.apply(bytes);
        WriteAll(path, bytes);
        std::unique_ptr<IndexTree> tree;
        const Status s = OpenTree(path, d.tableRecords, &tree);
        EXPECT_EQ(s.code, d.code) << s.message;
        // The signature and record count cases have messages of another form, so only their codes
        // are compared.
        if (!d.reason.empty()) {
            EXPECT_EQ(s.message, "Index file corrupted. " + path + " (" + d.reason + ").");
        }
        // OpenTree fills tree only after OpenIndexFile succeeds, so a refused file leaves it null.
        EXPECT_FALSE(tree);
    }
}

TEST(IndexOpenCheck, MessagesOfThePlainChecks) {
    TempDir dir;
    const std::string path = BuildFile(dir, SevenKeys(), kKey);
    std::unique_ptr<IndexTree> tree;
    Status s = OpenTree(path, 6, &tree);
    EXPECT_EQ(s.message, "Index file corrupted. \r\nRecord count mismatch between " + path + " and T.DBF");
    s = OpenTree(dir / "NONE.IND", 7, &tree);
    EXPECT_EQ(s.code, 2);
    EXPECT_EQ(s.message, "Unable to open index: " + dir / "NONE.IND");
    std::string bytes = ReadAll(path);
    bytes[0] = 0;
    WriteAll(path, bytes);
    EXPECT_EQ(OpenTree(path, 7, &tree).message, "Index file version mismatch: " + path);
}

TEST(IndexOpenCheck, HeaderBytesBeyondTheFirst21AreIgnored) {
    TempDir dir;
    const std::string path = BuildFile(dir, SevenKeys(), kKey);
    std::string bytes = ReadAll(path);
    // Offsets count from 0, so 21 is the first byte past the 21 that matter.
    bytes[21] = 'x';
    bytes[23] = 'y';
    WriteAll(path, bytes);
    EXPECT_TRUE(MustOpen(path, 7));
}

// Another program cuts the index short while it is open: the nodes it no longer holds are
// a read error of the index, never a crash of the program, whether a walk or a descent
// (FIND, an insert) meets them.
TEST(IndexOpenCheck, AnIndexCutShortWhileOpenGivesAReadError) {
    // Six-digit numbers sort as text just as they do by value. 119999 is therefore the last key
    // and 120000 would go after it, which sends the first three cases down the right-hand side of
    // the tree.
    std::vector<std::string> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back(std::to_string(100000 + i));
    const struct {
        const char* what;
        std::function<Status(IndexTree&)> run;
    } cases[] = {
        {"last key",
         [](IndexTree& tree) {
             std::int32_t record = 0;
             return tree.Last(&record);
         }},
        {"find",
         [](IndexTree& tree) {
             bool found = false;
             return tree.Find("119999", &found);
         }},
        {"insert", [](IndexTree& tree) { return tree.AddKey("120000", 20001); }},
        {"find many, on several threads",
         [](IndexTree& tree) {
             std::vector<store::table::RecordNumber> records(8192);
             return FindMany(tree, [](std::size_t i) { return std::to_string(100000 + i); }, records, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = BuildFile(dir, keys, 6);
        // The open check reads the file while it is whole, so only the call made after the cut can
        // meet the lost nodes.
        auto tree = MustOpen(path, static_cast<std::int32_t>(keys.size()));
        ASSERT_TRUE(tree);
        std::filesystem::resize_file(path, std::uintmax_t{2} * 4096);  // the first nodes of the right-hand path stay
        const Status s = c.run(*tree);
        EXPECT_EQ(s.code, platform::kDosReadFault);
        EXPECT_EQ(s.message, "Error reading index file: " + path);
    }
}

TEST(IndexOpenCheck, EmptyIndexMustBeThePlaceholderAlone) {
    TempDir dir;
    // With no keys the builder still writes node 1 as a placeholder, so there is a node to patch
    // below. Giving it record 1 makes it look like a key that the header does not count.
    const std::string path = BuildFile(dir, {}, kKey);
    EXPECT_TRUE(MustOpen(path, 0));
    std::string bytes = ReadAll(path);
    PatchInt32(bytes, kKey, 1, kRecord, 1);
    WriteAll(path, bytes);
    std::unique_ptr<IndexTree> tree;
    EXPECT_EQ(OpenTree(path, 0, &tree).code, kIndexCorrupted);
}

// The check and the work given alongside it: the work runs once whether the walk runs on a
// thread of its own (nodes read in place) or before it (nodes read through the file); its
// failure is the result only when the tree passed.
TEST(IndexOpenCheck, WorkAlongsideRunsOnceAndYieldsToTheTreesFailure) {
    std::vector<std::string> manyKeys;
    manyKeys.reserve(300);
    for (int i = 0; i < 300; ++i) manyKeys.push_back(std::to_string(100 + i));
    const Status workFailed = Fail(kIndexCorrupted, "work failed");
    struct Case {
        std::string what;
        std::vector<std::string> keys;
        NodeReads reads;
        bool damage;
        Status work;
        std::string result;  // empty for success
        int runs;
    };
    const NodeReads inPlace = NodeReads::Mapped;
    const NodeReads throughFile = NodeReads::ThroughFile;
    // Side by side, the work runs once even when the tree fails, and its own failure then gives
    // way to the tree's. In turn, the walk comes first, and a bad tree means the work is never
    // called: 0 runs.
    const std::vector<Case> cases = {
        {"side by side, both pass", SevenKeys(), inPlace, false, Ok(), "", 1},
        {"side by side, the work fails", SevenKeys(), inPlace, false, workFailed, "work failed", 1},
        {"side by side, the tree fails", SevenKeys(), inPlace, true, workFailed, "Keys out of order", 1},
        {"in turn, both pass", manyKeys, throughFile, false, Ok(), "", 1},
        {"in turn, the work fails", manyKeys, throughFile, false, workFailed, "work failed", 1},
        {"in turn, the tree fails", manyKeys, throughFile, true, Ok(), "Keys out of order", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = BuildFile(dir, c.keys, kKey);
        std::string bytes = ReadAll(path);
        // Z sorts after the letters and digits that both key sets are made of, so node 4's key
        // becomes too large for its place.
        if (c.damage) bytes[4 * NodeSize(kKey) + 21] = 'Z';
        WriteAll(path, bytes);
        platform::File file;
        ASSERT_EQ(file.Open(path, platform::OpenMode::Read), 0);
        const Header header = DecodeHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        const auto nodes = static_cast<std::int32_t>(bytes.size() / NodeSize(kKey));
        // Built by hand so that the case, not the opener, picks the read mode. The next check
        // makes sure that mode was really obtained, since each one takes a different path through
        // the check.
        NodeFile nodeFile(std::move(file), kKey, nodes, c.reads);
        EXPECT_EQ(nodeFile.Mapped(), c.reads == inPlace);
        std::uint64_t keySum = 0;
        int runs = 0;
        const Status s = CheckIndexStructure(nodeFile, header, static_cast<std::int32_t>(c.keys.size()), path,
                                             &keySum, [&] {
                                                 ++runs;
                                                 return c.work;
                                             });
        EXPECT_EQ(s.ok(), c.result.empty()) << s.message;
        if (!c.result.empty()) {
            // The tree's message wraps its reason in other text, while the work's comes back as
            // given, so only a part is searched for.
            EXPECT_NE(s.message.find(c.result), std::string::npos) << s.message;
        }
        EXPECT_EQ(runs, c.runs);
    }
}

}  // namespace
}  // namespace store::index::testing
