#include "store/index/find_many.h"

#include <gtest/gtest.h>

#include <random>

#include "index_fixture.h"

namespace store::index::testing {
namespace {

using testing_support::TempDir;

constexpr std::size_t kKey = 8;

// Key i of record i + 1: three letters of a small alphabet, so that many keys share a
// prefix, and the record; every tenth key is the same as all the others of its kind.
std::string KeyOf(std::int32_t record, std::mt19937& random) {
    if (record % 10 == 0) return "MMMMMMMM";
    std::string key(3, 'A');
    for (char& c : key) c = static_cast<char>('A' + random() % 12);
    const std::string suffix = std::to_string(record);
    return key + std::string(5 - suffix.size(), '0') + suffix;
}

// What Find stands on for key: its record, 0 when it finds none.
std::int32_t FindsRecord(IndexTree& tree, const std::string& key) {
    bool found = false;
    EXPECT_TRUE(tree.Find(key, &found).ok());
    return found ? tree.Current().record : 0;
}

// Every key the tree holds, its prefixes, keys before the first and after the last, longer
// than a key, between keys, and empty: as many as make several threads take a share.
std::vector<std::string> SearchKeys(const std::vector<std::string>& stored) {
    std::vector<std::string> keys = {"", "0", "ZZZZZZZZ", "MMMMMMMMM", "MMMM", "M", "A", "AAA", "LLL99999", "BBB"};
    for (const std::string& key : stored) {
        keys.push_back(key);
        keys.push_back(key.substr(0, 3));
        keys.push_back(key.substr(0, 2) + "~");
    }
    const auto [first, last] = std::minmax_element(stored.begin(), stored.end());
    keys.push_back(*first);
    keys.push_back(*last);
    return keys;
}

// FindMany gives for every key the record Find stands on, whether the nodes are read in
// the map on several threads, read through the file on one, or held in memory after
// inserts and moves with write-through off; the tree's position stays.
TEST(FindMany, GivesWhatFindStandsOnForEveryKey) {
    enum class Nodes { Mapped, ThroughFile, Held };
    for (const Nodes nodes : {Nodes::Mapped, Nodes::ThroughFile, Nodes::Held}) {
        SCOPED_TRACE(static_cast<int>(nodes));
        TempDir dir;
        std::mt19937 random(11);
        std::vector<std::string> stored;
        for (std::int32_t r = 1; r <= 2000; ++r) stored.push_back(KeyOf(r, random));
        auto tree = OpenWith(BuildFile(dir, stored, kKey),
                             nodes == Nodes::ThroughFile ? NodeReads::ThroughFile : NodeReads::Mapped);
        if (nodes == Nodes::Held) {
            for (std::int32_t r = 2001; r <= 2300; ++r) {
                stored.push_back(KeyOf(r, random));
                ASSERT_TRUE(tree->AddKey(stored.back(), r).ok());
            }
            for (std::int32_t r = 1; r <= 300; r += 7) {
                std::string moved = KeyOf(r, random);
                ASSERT_TRUE(tree->ReplaceKey(stored[static_cast<std::size_t>(r - 1)], moved, r).ok());
                stored[static_cast<std::size_t>(r - 1)] = moved;
            }
        }
        const std::vector<std::string> keys = SearchKeys(stored);
        std::vector<store::table::RecordNumber> records(keys.size(), -1);
        std::int32_t start = 0;
        ASSERT_TRUE(tree->Last(&start).ok());
        const Status s = FindMany(*tree, [&keys](std::size_t i) { return keys[i]; }, records, 4);
        ASSERT_TRUE(s.ok()) << s.message;
        EXPECT_EQ(tree->Current().record, start);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(records[i], FindsRecord(*tree, keys[i])) << "key " << i << ": " << keys[i];
        }
    }
}

}  // namespace
}  // namespace store::index::testing
