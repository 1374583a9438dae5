/*
 * Checks a keyed tree index stored in a file by building small index files, changing them through
 * an opened tree and comparing the result with a known order. Keys are handed over in record
 * order, so the key of record r sits at position r - 1 of the vector. Navigation is judged on the
 * open tree through Find, First, Last, Next and Prev. Node links and header fields are judged on
 * the raw bytes of the file, which is why the tree is closed or flushed before nodes are compared.
 * The random tests keep a vector of keys as a model and change it in step with the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "index_fixture.h"
#include "platform/file.h"

namespace store::index::testing {
namespace {

using store::table::kInternalError;
using testing_support::TempDir;

TEST(IndexTree, FindStandsOnTheFirstKeyWithThePrefix) {
    TempDir dir;
    // Sorted: ABIES(5) ACER A(3) ACER B(1) ACER C(6) ACER D(2) BETULA(4) CARYA(7)
    const std::vector<std::string> keys{"ACER B", "ACER D", "ACER A", "BETULA", "ABIES ", "ACER C", "CARYA "};
    auto tree = MustOpen(BuildFile(dir, keys, 6), 7);
    struct Case {
        std::string key;
        bool found;
        std::int32_t record;  // where the index stands afterwards
    };
    std::int32_t start = 0;
    ASSERT_TRUE(tree->Last(&start).ok());
    // A hit must land on the lowest matching key, not on the lowest record: "ACER" begins four
    // keys and the first in order is "ACER A", record 3, although "ACER B" is record 1. A miss
    // must leave the index where it was, which is record 4 here, and not on the next larger key.
    const Case cases[] = {
        {"ACER", true, 3}, {"A", true, 5}, {"ACER C", true, 6}, {"B", true, 4},
        {"ACEX", false, 4}, {"AA", false, 4}, {"ZZZ", false, 4}, {"", false, 4},
        {"ACER D+", false, 4},  // longer than a key that it starts with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts as true so that a miss passes only if Find itself writes false.
        bool found = true;
        ASSERT_TRUE(tree->Find(c.key, &found).ok());
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(tree->Current().record, c.record);
        // Puts the index back on record 4, giving the next case a known starting place; the misses
        // in the table count on it.
        ASSERT_TRUE(tree->Find("BETULA", &found).ok());
    }
}

TEST(IndexTree, NextAndPrevStopAtTheEndsAndSetTheFlags) {
    TempDir dir;
    auto tree = MustOpen(BuildFile(dir, {"B", "A", "C"}, 1), 3);
    EXPECT_EQ(WalkForward(*tree), (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(WalkBackward(*tree), (std::vector<std::int32_t>{3, 1, 2}));
    std::int32_t record = 0;
    ASSERT_TRUE(tree->Last(&record).ok());
    // Stepping past the last key raises the flag but stays on record 3. The end is not a place of
    // its own, so the Prev below goes straight to "B", record 1, instead of returning 3 again.
    ASSERT_TRUE(tree->Next(&record).ok());
    EXPECT_TRUE(tree->Eof());
    EXPECT_EQ(record, 3);
    ASSERT_TRUE(tree->Prev(&record).ok());
    EXPECT_FALSE(tree->Eof());
    EXPECT_EQ(record, 1);
    ASSERT_TRUE(tree->First(&record).ok());
    ASSERT_TRUE(tree->Prev(&record).ok());
    EXPECT_TRUE(tree->Bof());
    EXPECT_EQ(record, 2);
}

TEST(IndexTree, EmptyIndexHasNoKeysAndTakesTheFirstAppendInNodeOne) {
    TempDir dir;
    const std::string path = BuildFile(dir, {}, 2);
    auto tree = MustOpen(path, 0);
    // A value that First cannot leave by accident: on an empty index it must write 0.
    std::int32_t record = -1;
    ASSERT_TRUE(tree->First(&record).ok());
    EXPECT_TRUE(tree->Bof());
    EXPECT_TRUE(tree->Eof());
    EXPECT_EQ(record, 0);
    bool found = true;
    ASSERT_TRUE(tree->Find("A", &found).ok());
    EXPECT_FALSE(found);
    ASSERT_TRUE(tree->AddKey("MM", 1).ok());
    ASSERT_TRUE(tree->Close().ok());
    const std::string bytes = ReadAll(path);
    // The header fills one slot as large as a node, so an index with a single key is two slots
    // long and node 1 begins at the second.
    EXPECT_EQ(bytes.size(), 2 * NodeSize(2));
    EXPECT_EQ(NodeAt(bytes, 2, 1).key, "MM");
    EXPECT_EQ(HeaderOf(bytes).firstRecord, 1);
    EXPECT_EQ(HeaderOf(bytes).recordCount, 1);
}

// One expected node. The links are node numbers, not record numbers; 0 means no child, and a
// parent of 0 marks the root.
struct NodeShape {
    std::int32_t node, record;
    std::string key;
    std::int32_t left, right, parent;
};

void ExpectNodes(const std::string& path, std::size_t keyLength, const std::vector<NodeShape>& shapes) {
    const std::string bytes = ReadAll(path);
    for (const NodeShape& e : shapes) {
        SCOPED_TRACE("node " + std::to_string(e.node));
        const Node n = NodeAt(bytes, keyLength, e.node);
        EXPECT_EQ(n.record, e.record);
        EXPECT_EQ(n.key, e.key);
        EXPECT_EQ(n.left, e.left);
        EXPECT_EQ(n.right, e.right);
        EXPECT_EQ(n.parent, e.parent);
    }
}

// Replace moves a key: the old node is deleted (one of the three cases or the root
// rotation) and the new key takes the freed node, so the file does not grow.
TEST(IndexTree, ReplaceDeletesEachKindOfNodeAndReusesTheFreedOne) {
    struct Case {
        std::string what;
        std::vector<std::string> keys;
        std::vector<std::pair<std::int32_t, std::string>> replaces;  // record, new key
        // Lists only the nodes worth checking after the last replace; the others are covered by
        // the open check at the end.
        std::vector<NodeShape> after;
        std::int32_t first, last;
    };
    // The seven keys are built into a full tree numbered level by level: DDD in node 1, BBB and
    // FFF in 2 and 3, then AAA, CCC, EEE and GGG in 4 to 7. Replacing BBB with DDE moves its
    // successor CCC from node 5 into node 2. That frees node 5, which takes DDE and hangs left of
    // EEE in node 6. The root stays in node 1 in the same way: when DDD goes, EEE moves into node
    // 1 and its old node 6 takes the new key.
    const std::vector<std::string> seven{"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};
    const std::vector<Case> cases = {
        {"leaf", seven, {{1, "ZZZ"}},
         {{2, 2, "BBB", 0, 5, 1}, {7, 7, "GGG", 0, 4, 3}, {4, 1, "ZZZ", 0, 0, 7}}, 2, 1},
        {"two children, successor a leaf", seven, {{2, "DDE"}},
         {{2, 3, "CCC", 4, 0, 1}, {5, 2, "DDE", 0, 0, 6}, {6, 5, "EEE", 5, 0, 3}}, 1, 7},
        {"root with two children", seven, {{4, "AAB"}},
         {{1, 5, "EEE", 2, 3, 0}, {3, 6, "FFF", 0, 7, 1}, {6, 4, "AAB", 0, 0, 4}, {4, 1, "AAA", 0, 6, 2}}, 1, 7},
        {"root with only a right child", {"AAA", "BBB"}, {{1, "CCC"}},
         {{1, 2, "BBB", 0, 2, 0}, {2, 1, "CCC", 0, 0, 1}}, 2, 1},
        {"root with only a left child", {"BBB", "CCC"}, {{2, "AAA"}, {1, "ZZZ"}},
         {{1, 2, "AAA", 0, 2, 0}, {2, 1, "ZZZ", 0, 0, 1}}, 2, 1},
        {"one child", {"AAA", "BBB", "CCC", "DDD"}, {{3, "BBC"}},
         {{1, 2, "BBB", 2, 4, 0}, {4, 4, "DDD", 3, 0, 1}, {3, 3, "BBC", 0, 0, 4}}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<std::string> keys = c.keys;
        const std::string path = BuildFile(dir, keys, 3);
        const auto size = std::filesystem::file_size(path);
        const auto records = static_cast<std::int32_t>(keys.size());
        auto tree = MustOpen(path, records);
        for (const auto& [record, key] : c.replaces) {
            // The old key is needed to find the node, so the keys vector has to hold what the tree
            // stores now.
            Status s = tree->ReplaceKey(keys[static_cast<std::size_t>(record - 1)], key, record);
            ASSERT_TRUE(s.ok()) << s.message;
            keys[static_cast<std::size_t>(record - 1)] = key;
        }
        ASSERT_TRUE(tree->Close().ok());
        EXPECT_EQ(std::filesystem::file_size(path), size);
        ExpectNodes(path, 3, c.after);
        const Header header = HeaderOf(ReadAll(path));
        EXPECT_EQ(header.firstRecord, c.first);
        EXPECT_EQ(header.lastRecord, c.last);
        EXPECT_TRUE(MustOpen(path, records));  // the result passes the open check
    }
}

TEST(IndexTree, ReplaceOfAMissingStoredKeyIsAnInternalError) {
    TempDir dir;
    const std::string path = BuildFile(dir, {"AAA", "BBB", "CCC"}, 3);
    auto tree = MustOpen(path, 3);
    Status s = tree->ReplaceKey("XXX", "YYY", 2);
    EXPECT_EQ(s.code, kInternalError);
    EXPECT_EQ(s.message, "Stored Key XXX not found. " + path + " [REPLACE]");
    // The key exists but belongs to record 1, so key and record must both match. Had the replace
    // gone through, YYY would have moved record 2 to the end and the walk would give 1, 3, 2.
    s = tree->ReplaceKey("AAA", "YYY", 2);  // a key that belongs to another record
    EXPECT_EQ(s.code, kInternalError);
    EXPECT_EQ(WalkForward(*tree), (std::vector<std::int32_t>{1, 2, 3}));
}

// Random appends and replaces against a model of the key order; every reopen runs the
// full structural check.
TEST(IndexTree, RandomAppendsAndReplacesKeepTheTreeSound) {
    TempDir dir;
    std::mt19937 random(4);
    // Four letters from A to F and the record number in four digits, for example "BAFC0007". The
    // number keeps keys of different records apart, so the order has no ties. Records must stay
    // below 10000 or the padding length would wrap around; this test ends at 1240 at most.
    auto randomKey = [&](std::int32_t record) {
        std::string key(4, 'A');
        for (char& c : key) c = static_cast<char>('A' + random() % 6);
        std::string suffix = std::to_string(record);
        return key + std::string(4 - suffix.size(), '0') + suffix;
    };
    std::vector<std::string> keys;
    for (std::int32_t r = 1; r <= 40; ++r) keys.push_back(randomKey(r));
    const std::string path = BuildFile(dir, keys, 8);
    auto tree = MustOpen(path, 40);
    for (int round = 0; round < 30; ++round) {
        for (int step = 0; step < 40; ++step) {
            if (random() % 4 == 0) {
                const auto record = static_cast<std::int32_t>(keys.size() + 1);
                keys.push_back(randomKey(record));
                ASSERT_TRUE(tree->AddKey(keys.back(), record).ok());
            } else {
                const auto record = static_cast<std::int32_t>(random() % keys.size() + 1);
                std::string key = randomKey(record);
                Status s = tree->ReplaceKey(keys[static_cast<std::size_t>(record - 1)], key, record);
                ASSERT_TRUE(s.ok()) << s.message;
                // The model changes only after the tree has accepted the replace, because the call
                // above reads the old key from it.
                keys[static_cast<std::size_t>(record - 1)] = key;
            }
        }
        ASSERT_TRUE(tree->Close().ok());
        const auto records = static_cast<std::int32_t>(keys.size());
        tree = MustOpen(path, records);
        ASSERT_TRUE(tree);
        // Builds the expected walk by sorting the record numbers 1 to n by their current keys.
        std::vector<std::int32_t> expected(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) expected[i] = static_cast<std::int32_t>(i + 1);
        std::sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
        });
        ASSERT_EQ(WalkForward(*tree), expected);
        std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(WalkBackward(*tree), expected);
        // One slot for each key plus the header: replaces must not leave unused nodes behind,
        // however many have run.
        EXPECT_EQ(std::filesystem::file_size(path), (keys.size() + 1) * NodeSize(8));
    }
}

// With write-through off the node writes wait in memory, the tree reads them meanwhile,
// and Flush writes them out (runs of nearby nodes in one write, read from the map around
// them): the file then holds the nodes that writing every node through puts there, and
// after Close the same file byte for byte.
TEST(IndexTree, HeldNodeWritesReachTheFileAsWritingThroughPutsThem) {
    constexpr std::size_t kKey = 8;
    for (const NodeReads reads : {NodeReads::Mapped, NodeReads::ThroughFile}) {
        SCOPED_TRACE(reads == NodeReads::Mapped ? "mapped" : "read through the file");
        TempDir dir;
        // Seeded inside the loop, so both ways of reading get the same keys and the same changes.
        std::mt19937 random(7);
        auto randomKey = [&](std::int32_t record) {
            std::string key(3, 'A');
            for (char& c : key) c = static_cast<char>('A' + random() % 26);
            const std::string suffix = std::to_string(record);
            // Three letters and five digits make up the key length of 8.
            key.append(5 - suffix.size(), '0');
            key += suffix;
            return key;
        };
        std::vector<std::string> keys;  // enough nodes that some changed ones lie far apart
        for (std::int32_t r = 1; r <= 3000; ++r) keys.push_back(randomKey(r));
        const std::string held = BuildFile(dir, keys, kKey);
        const std::string through = dir / "THROUGH.IND";
        // Copied before either tree is opened, so both start from the same bytes and any later
        // difference comes from how they write.
        std::filesystem::copy_file(held, through);
        auto heldTree = OpenWith(held, reads);
        auto throughTree = OpenWith(through, reads);
        throughTree->SetWriteThrough(true);
        // Cuts off the header slot, since only the nodes have to agree after a flush; the whole
        // files are compared after Close.
        const auto nodesOf = [](const std::string& path) { return ReadAll(path).substr(NodeSize(kKey)); };
        for (int round = 0; round < 4; ++round) {
            const std::string before = ReadAll(held);
            for (int step = 0; step < 60; ++step) {
                std::string key;
                if (step % 3 == 0) {
                    const auto record = static_cast<std::int32_t>(keys.size() + 1);
                    keys.push_back(randomKey(record));
                    ASSERT_TRUE(heldTree->AddKey(keys.back(), record).ok());
                    ASSERT_TRUE(throughTree->AddKey(keys.back(), record).ok());
                    key = keys.back();
                } else {
                    const auto record = static_cast<std::int32_t>(random() % keys.size() + 1);
                    key = randomKey(record);
                    // A reference into the model, so the element may be overwritten only after
                    // both trees have used the old key.
                    const std::string& old = keys[static_cast<std::size_t>(record - 1)];
                    ASSERT_TRUE(heldTree->ReplaceKey(old, key, record).ok());
                    ASSERT_TRUE(throughTree->ReplaceKey(old, key, record).ok());
                    keys[static_cast<std::size_t>(record - 1)] = key;
                }
                bool found = false;
                // The file does not hold this change yet, as the comparison after the loop shows,
                // so Find has to see the nodes waiting in memory.
                ASSERT_TRUE(heldTree->Find(key, &found).ok());
                EXPECT_TRUE(found) << key;
            }
            // Compares the whole file, so neither the header nor the file length may change before
            // the flush, even though 20 of the 60 steps append a key.
            EXPECT_EQ(ReadAll(held), before) << "a node write reached the file before the flush";
            ASSERT_TRUE(heldTree->Flush().ok());
            ASSERT_EQ(nodesOf(held), nodesOf(through));
        }
        ASSERT_TRUE(heldTree->Close().ok());
        ASSERT_TRUE(throughTree->Close().ok());
        EXPECT_EQ(ReadAll(held), ReadAll(through));
        auto reopened = MustOpen(held, static_cast<std::int32_t>(keys.size()));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(WalkForward(*reopened).size(), keys.size());
    }
}

}  // namespace
}  // namespace store::index::testing
