#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <thread>
#include <tuple>

#include "index_fixture.h"
#include "platform/fault.h"
#include "platform/system.h"

namespace store::index::testing {
namespace {

using store::table::kSizeMismatch;
using testing_support::TempDir;

// One node as it should stand in the file. A 0 in left or right means no child, and a 0 in parent
// marks the root.
struct Expected {
    std::int32_t node;
    std::int32_t position;  // sorted position of the key the node holds
    std::int32_t left;
    std::int32_t right;
    std::int32_t parent;
};

// Keys "K01".. in sorted order, handed to records in a scrambled order so that node
// contents show both the key position and the record number.
struct Scrambled {
    std::vector<std::string> keys;           // by record
    std::vector<std::int32_t> recordAt;      // by sorted position - 1
};

// For n = 7 the records by sorted position are 7 6 5 4 3 2 1, and after the swap 4 6 5 7 3 2 1, so
// "K01" belongs to record 4. Keep n below 100: from there on the key has no leading K and would
// sort before "K01".
Scrambled ScrambledKeys(std::int32_t n) {
    Scrambled s;
    s.keys.resize(static_cast<std::size_t>(n));
    for (std::int32_t p = 0; p < n; ++p) s.recordAt.push_back(n - p);
    std::swap(s.recordAt[0], s.recordAt[static_cast<std::size_t>(n / 2)]);
    for (std::int32_t p = 0; p < n; ++p) {
        // 1 becomes "001" and then "K01"; 10 becomes "K10" at once. Each key is three bytes, the
        // length ExpectTree builds with.
        std::string key = std::to_string(p + 1);
        key.insert(0, 3 - key.size(), p + 1 < 10 ? '0' : 'K');
        if (key[0] == '0') key[0] = 'K';
        s.keys[static_cast<std::size_t>(s.recordAt[static_cast<std::size_t>(p)] - 1)] = key;
    }
    return s;
}

// The names in the folder, sorted.
std::vector<std::string> FolderEntries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectTree(std::int32_t n, const std::vector<Expected>& expected) {
    TempDir dir;
    const Scrambled s = ScrambledKeys(n);
    const std::string bytes = ReadAll(BuildFile(dir, s.keys, 3));
    // The header takes up a whole node's space, hence n + 1.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(n + 1) * NodeSize(3));
    for (const Expected& e : expected) {
        SCOPED_TRACE("node " + std::to_string(e.node));
        const Node node = NodeAt(bytes, 3, e.node);
        EXPECT_EQ(node.number, e.node);
        EXPECT_EQ(node.record, s.recordAt[static_cast<std::size_t>(e.position - 1)]);
        EXPECT_EQ(node.key, s.keys[static_cast<std::size_t>(node.record - 1)]);
        EXPECT_EQ(node.left, e.left);
        EXPECT_EQ(node.right, e.right);
        EXPECT_EQ(node.parent, e.parent);
        EXPECT_EQ(node.keyLengthByte, 3);
    }
    const Header header = HeaderOf(bytes);
    EXPECT_EQ(header.firstRecord, s.recordAt.front());
    EXPECT_EQ(header.lastRecord, s.recordAt.back());
    EXPECT_EQ(header.recordCount, n);
}

// Seven keys fill three levels, so no node has just one child: position 4 is the root, 2 and 6 lie
// below it, and the odd positions are leaves.
TEST(IndexBuild, SevenRecordsMakeACompleteTreeNumberedAsWritten) {
    ExpectTree(7, {{1, 4, 2, 3, 0}, {2, 2, 4, 5, 1}, {3, 6, 6, 7, 1}, {4, 1, 0, 0, 2},
                   {5, 3, 0, 0, 2}, {6, 5, 0, 0, 3}, {7, 7, 0, 0, 3}});
}

// Both children get their numbers together, before the left one is descended into. So node 2 hands
// out 4 and 5, node 4 takes 6 and 7, node 5 takes 8 and 9, and only then does node 3 hand out 10
// and 11. Seven keys cannot show this, as numbering level by level would give the same result.
TEST(IndexBuild, FifteenRecordsNumberChildrenDepthFirst) {
    ExpectTree(15, {{1, 8, 2, 3, 0},    {2, 4, 4, 5, 1},    {3, 12, 10, 11, 1}, {4, 2, 6, 7, 2},
                    {5, 6, 8, 9, 2},    {6, 1, 0, 0, 4},    {7, 3, 0, 0, 4},    {8, 5, 0, 0, 5},
                    {9, 7, 0, 0, 5},    {10, 10, 12, 13, 3}, {11, 14, 14, 15, 3}, {12, 9, 0, 0, 10},
                    {13, 11, 0, 0, 10}, {14, 13, 0, 0, 11}, {15, 15, 0, 0, 11}});
}

TEST(IndexBuild, ThreeRecordsPutTheMiddleKeyAtTheRoot) {
    ExpectTree(3, {{1, 2, 2, 3, 0}, {2, 1, 0, 0, 1}, {3, 3, 0, 0, 1}});
}

TEST(IndexBuild, EmptyTableGivesHeaderAndPlaceholderRoot) {
    TempDir dir;
    const std::string bytes = ReadAll(BuildFile(dir, {}, 56));
    // The same size as an index of one record; the placeholder differs by its record number of 0
    // and its empty key.
    ASSERT_EQ(bytes.size(), 2 * NodeSize(56));
    std::string expected(2 * NodeSize(56), '\0');
    expected[0] = '1';
    expected[1] = 'T';
    expected[10] = 56;
    expected[NodeSize(56) + 4] = 1;   // node number
    expected[NodeSize(56) + 20] = 56;  // key length byte
    EXPECT_EQ(bytes, expected);
}

TEST(IndexBuild, OneRecordGivesTwoNodesWithFirstAndLastOne) {
    TempDir dir;
    const std::string bytes = ReadAll(BuildFile(dir, {"ABC"}, 3));
    ASSERT_EQ(bytes.size(), 2 * NodeSize(3));
    const Header header = HeaderOf(bytes);
    EXPECT_EQ(header.firstRecord, 1);
    EXPECT_EQ(header.lastRecord, 1);
    const Node root = NodeAt(bytes, 3, 1);
    EXPECT_EQ(root.record, 1);
    EXPECT_EQ(root.key, "ABC");
    EXPECT_EQ(root.left + root.right + root.parent, 0);
}

// Sorted, the records are 2 7 (AA), 1 3 4 6 (BB), 5 (CC). Because a range is split at the first of
// its equal keys, nothing equal to a node's key lies to its left.
TEST(IndexBuild, EqualKeysLieRightOfEachOtherInRecordOrder) {
    TempDir dir;
    const std::vector<std::string> keys{"BB", "AA", "BB", "BB", "CC", "BB", "AA"};
    const std::string path = BuildFile(dir, keys, 2);
    auto tree = MustOpen(path, 7);
    EXPECT_EQ(WalkForward(*tree), (std::vector<std::int32_t>{2, 7, 1, 3, 4, 6, 5}));
    // The root range 1..7 has its middle (4th, a "BB") moved down to the first "BB".
    const Node root = NodeAt(ReadAll(path), 2, 1);
    EXPECT_EQ(root.record, 1);
}

TEST(IndexBuild, WorkFileAndNodeByNodeOutputGiveTheSameBytes) {
    TempDir dir;
    const std::string old = platform::CurrentDirectory();
    ASSERT_EQ(platform::ChangeDirectory(dir.Dir()), 0);
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back(std::to_string((i * 7919) % 1013));  // duplicates too
    for (auto& k : keys) k.resize(5, ' ');
    const std::string inMemory = ReadAll(BuildFile(dir, keys, 5));

    BuildResult result;
    const BuildLimits small{1000 * 11, 4096};
    ASSERT_TRUE(WriteIndexFile(dir / "W.IND", 5, 5000, KeysOf(keys), small, &result).ok());
    EXPECT_TRUE(result.usedWorkFile);
    EXPECT_EQ(ReadAll(dir / "W.IND"), inMemory);
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"T.IND", "W.IND"}));  // no work file left
    ASSERT_EQ(platform::ChangeDirectory(old), 0);
}

// Two builds in one folder at once, both through the work file: B runs from start to end
// while A waits before its last key, so B's work file is made, written and gone while A's
// is half written. Each index must hold its own table's keys.
TEST(IndexBuild, TwoBuildsInOneFolderAtOnceEachKeepTheirOwnWorkFile) {
    TempDir dir;
    const std::string old = platform::CurrentDirectory();
    ASSERT_EQ(platform::ChangeDirectory(dir.Dir()), 0);
    constexpr std::int32_t kCount = 3000;
    std::vector<std::string> keysA;
    std::vector<std::string> keysB;
    for (std::int32_t i = 0; i < kCount; ++i) {
        const std::string number = std::to_string((i * 7919) % kCount + 1000);
        keysA.push_back("A" + number);
        keysB.push_back("B" + number);
    }
    ASSERT_TRUE(WriteIndexFile(dir / "A0.IND", 5, kCount, KeysOf(keysA)).ok());
    ASSERT_TRUE(WriteIndexFile(dir / "B0.IND", 5, kCount, KeysOf(keysB)).ok());

    const BuildLimits small{1000 * 11, 4096};
    std::promise<Status> bDone;
    std::future<Status> bResult = bDone.get_future();
    std::jthread b;
    const KeySupplier aKeys = [&](std::int32_t record, std::string* key) {
        if (record == kCount) {
            b = std::jthread([&] { bDone.set_value(WriteIndexFile(dir / "B.IND", 5, kCount, KeysOf(keysB), small)); });
            bResult.wait();
        }
        *key = keysA[static_cast<std::size_t>(record - 1)];
        return Ok();
    };
    BuildResult result;
    const Status a = WriteIndexFile(dir / "A.IND", 5, kCount, aKeys, small, &result);
    ASSERT_TRUE(a.ok()) << a.message;
    const Status bStatus = bResult.get();
    ASSERT_TRUE(bStatus.ok()) << bStatus.message;
    EXPECT_TRUE(result.usedWorkFile);
    EXPECT_TRUE(ReadAll(dir / "A.IND") == ReadAll(dir / "A0.IND")) << "A's index holds other keys";
    EXPECT_TRUE(ReadAll(dir / "B.IND") == ReadAll(dir / "B0.IND")) << "B's index holds other keys";
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"A.IND", "A0.IND", "B.IND", "B0.IND"}));
    ASSERT_EQ(platform::ChangeDirectory(old), 0);
}

// Enough records for the in-memory sort to share them out among buckets sorted on several
// threads; the work file's runs are sorted one bucket each and merged by one heap.
TEST(IndexBuild, BucketsSortedOnSeveralThreadsGiveTheWorkFilesOrder) {
    TempDir dir;
    const std::string old = platform::CurrentDirectory();
    ASSERT_EQ(platform::ChangeDirectory(dir.Dir()), 0);
    // Short keys, and long ones whose first 16 bytes are shared by many (the sort's prefix).
    for (const std::string prefix : {"", "QUERCUS ALBA    "}) {
        SCOPED_TRACE("prefix '" + prefix + "'");
        const std::size_t keyLength = prefix.size() + 6;
        std::vector<std::string> keys;
        for (std::int64_t i = 0; i < 400'000; ++i) {
            keys.push_back((i % 3 == 0 ? std::string(prefix.size(), 'A') : prefix) +
                           std::to_string(100000 + (i * 7919) % 250'000));
        }
        const std::string inMemory = ReadAll(BuildFile(dir, keys, keyLength));
        BuildResult result;
        const BuildLimits small{50'000 * (keyLength + 6), 1 << 16};
        ASSERT_TRUE(WriteIndexFile(dir / "W.IND", keyLength, 400'000, KeysOf(keys), small, &result).ok());
        EXPECT_TRUE(result.usedWorkFile);
        EXPECT_TRUE(ReadAll(dir / "W.IND") == inMemory) << "the two sorts gave another order";
    }
    ASSERT_EQ(platform::ChangeDirectory(old), 0);
}

// While it lives, the calling thread (and every thread it starts) runs on one core only.
class OnOneCore {
public:
    OnOneCore() {
        EXPECT_EQ(::sched_getaffinity(0, sizeof saved_, &saved_), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~OnOneCore() { (void)::sched_setaffinity(0, sizeof saved_, &saved_); }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;

private:
    cpu_set_t saved_;
};

// Enough keys for the sort to share them out among buckets on every core it may use and
// for the tree to be planned and encoded on several threads; the keys share their first
// 14 bytes (more than a sort entry holds at once) and many are equal. Built on one core,
// the same bytes come out, and the tree walks the records in the order of their keys,
// tie-break bytes and record numbers.
TEST(IndexBuild, ABuildOnSeveralThreadsGivesTheBytesOfABuildOnOne) {
    TempDir dir;
    constexpr std::int32_t kCount = 600'000;
    std::vector<std::string> keys;
    keys.reserve(kCount);
    for (std::int32_t i = 0; i < kCount; ++i) {
        keys.push_back((i % 5 == 0 ? "QUERCUS PETRA " : "QUERCUS ROBUR ") + std::to_string(100000 + (std::int64_t{i} * 7919) % 200'000));
    }
    const std::string manyThreads = ReadAll(BuildFile(dir, keys, 20));
    {
        OnOneCore oneCore;
        ASSERT_TRUE(WriteIndexFile(dir / "ONE.IND", 20, kCount, KeysOf(keys)).ok());
    }
    EXPECT_TRUE(ReadAll(dir / "ONE.IND") == manyThreads) << "the threads changed the index";

    std::vector<std::int32_t> expected(kCount);
    for (std::int32_t i = 0; i < kCount; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    const auto item = [&keys](std::int32_t record) {
        return std::tuple(keys[static_cast<std::size_t>(record - 1)], record % 65536, record);
    };
    std::sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) { return item(a) < item(b); });
    auto tree = MustOpen(dir / "T.IND", kCount);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(WalkForward(*tree) == expected) << "the records are not in key order";
}

// A build whose file operation fails, whichever it is (creating, writing the nodes or the
// header, the commit to disk, closing, renaming), reports that failure and leaves the
// index that was there as it was, and no temporary file.
TEST(IndexBuild, AFailingFileOperationIsReportedAndKeepsTheOldIndex) {
    TempDir dir;
    std::vector<std::string> keys;
    keys.reserve(3000);
    for (int i = 0; i < 3000; ++i) keys.push_back(std::to_string(100000 + (i * 7919) % 3000));
    const BuildLimits smallPieces{0, 4096};
    std::uint64_t operations = 0;
    {
        platform::FaultPlan count(1'000'000, platform::kDosWriteFault);
        ASSERT_TRUE(WriteIndexFile(dir / "NEW.IND", 6, 3000, KeysOf(keys), smallPieces).ok());
        operations = count.OperationsSeen();
    }
    ASSERT_GT(operations, 10u);  // the nodes went out in several pieces
    dir.WriteFile("T.IND", "old index");
    for (std::uint64_t k = 1; k <= operations; ++k) {
        SCOPED_TRACE("failing operation " + std::to_string(k));
        Status s;
        {
            platform::FaultPlan fail(k, platform::kDosWriteFault);
            s = WriteIndexFile(dir / "T.IND", 6, 3000, KeysOf(keys), smallPieces);
            if (!fail.Fired()) continue;  // an operation only this build's first run had
        }
        EXPECT_EQ(s.code, platform::kDosWriteFault);
        EXPECT_NE(s.message.find("index file: " + (dir / "T.IND")), std::string::npos) << s.message;
        EXPECT_EQ(dir.ReadFile("T.IND"), "old index");
        EXPECT_FALSE(std::filesystem::exists(dir / "T.IND.$$$"));
    }
}

// Records 1 and 65537 have the same tie-break bytes: with equal keys only their record
// numbers order them, however the sort was split (threads, runs of the work file).
TEST(IndexBuild, ItemsEqualInKeyAndTieBreakComeOutInRecordOrder) {
    TempDir dir;
    const std::string old = platform::CurrentDirectory();
    ASSERT_EQ(platform::ChangeDirectory(dir.Dir()), 0);
    const std::vector<std::string> keys(70'000, "AB");
    const std::string inMemory = ReadAll(BuildFile(dir, keys, 2));
    BuildResult result;
    const BuildLimits small{std::size_t{10'000} * 8, 4096};
    ASSERT_TRUE(WriteIndexFile(dir / "W.IND", 2, 70'000, KeysOf(keys), small, &result).ok());
    EXPECT_TRUE(result.usedWorkFile);
    EXPECT_TRUE(ReadAll(dir / "W.IND") == inMemory) << "the work file's runs gave another order";
    auto tree = MustOpen(dir / "T.IND", 70'000);
    ASSERT_TRUE(tree);
    const std::vector<std::int32_t> walk = WalkForward(*tree);
    ASSERT_GE(walk.size(), 4u);
    EXPECT_EQ(std::vector<std::int32_t>(walk.begin(), walk.begin() + 4), (std::vector<std::int32_t>{65536, 1, 65537, 2}));
    ASSERT_EQ(platform::ChangeDirectory(old), 0);
}

// The second key has two bytes instead of three. The new index is written under a temporary name,
// so a failed build removes that file and never touches the old one.
TEST(IndexBuild, WrongKeyLengthFailsAndKeepsTheOldIndex) {
    TempDir dir;
    dir.WriteFile("T.IND", "old index");
    const std::vector<std::string> keys{"AAA", "BB", "CCC"};
    Status s = WriteIndexFile(dir / "T.IND", 3, 3, KeysOf(keys));
    EXPECT_EQ(s.code, kSizeMismatch);
    EXPECT_EQ(s.message, "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
    EXPECT_EQ(dir.ReadFile("T.IND"), "old index");
    EXPECT_FALSE(std::filesystem::exists(dir / "T.IND.$$$"));
}

// With all keys equal each split falls on the first key of its range, so no node has a left child
// and the tree is a chain a million nodes deep. Code that recursed once per level would be at risk
// of exhausting the stack here.
TEST(IndexBuild, AllEqualKeysOfAMillionRecordsMakeAChainThatStillWorks) {
    TempDir dir;
    const std::int32_t n = 1'000'000;
    const std::vector<std::string> keys(static_cast<std::size_t>(n), "SAME");
    const std::string path = BuildFile(dir, keys, 4);
    auto tree = MustOpen(path, n);
    ASSERT_TRUE(tree);
    const std::vector<std::int32_t> walk = WalkForward(*tree);
    ASSERT_EQ(walk.size(), static_cast<std::size_t>(n));
    // Equal keys come out by the low 16 bits of the record number.
    EXPECT_EQ(walk.front() % 65536, 0);
    EXPECT_EQ(walk.back() % 65536, 65535);
    bool found = false;
    // Asks for one record among the equal keys, so finding the key alone is not enough.
    ASSERT_TRUE(tree->Seek("SAME", 17, &found).ok());
    EXPECT_TRUE(found);
    ASSERT_TRUE(tree->AddKey("SAMF", n + 1).ok());  // descends the whole chain
    // "SAMA" sorts before all others, which makes record 2 the first; "SAMF" above made n + 1 the
    // last.
    ASSERT_TRUE(tree->ReplaceKey("SAME", "SAMA", 2).ok());
    ASSERT_TRUE(tree->Close().ok());
    // Opened anew with the raised record count, so the checks below read what was written to the
    // file.
    tree = MustOpen(path, n + 1);
    ASSERT_TRUE(tree);
    std::int32_t record = 0;
    ASSERT_TRUE(tree->First(&record).ok());
    EXPECT_EQ(record, 2);
    ASSERT_TRUE(tree->Last(&record).ok());
    EXPECT_EQ(record, n + 1);
}

}  // namespace
}  // namespace store::index::testing
