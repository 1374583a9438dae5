/*
 * Checks an index in two passes: the first copies each node's links into an array and offers its
 * bytes to the node cache, the second walks the tree over that array and takes the keys from the
 * cache. The walk must come second, as it follows links in any order through the file. The
 * caller's own work runs beside or after the walk, and a fault in the tree outranks a failure of
 * that work.
 */
#include "store/index/open_check.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "platform/worker_threads.h"

namespace store::index {

namespace {

constexpr std::size_t kScanBlockBytes = std::size_t{1} << 20;

// What the walk needs of a node besides its key. It is held for every node, even when the cache is
// too small for all of them, so that following a link never reads the file.
struct NodeLinks {
    std::int32_t record = 0;
    std::int32_t right = 0;
    std::int32_t left = 0;
    std::int32_t parent = 0;
    bool numberRight = false;     // the stored node number is the node's position
    bool keyLengthRight = false;  // the key length byte is the header's
};

// Good for one Run: the counters and previousKey_ are not reset. It keeps references to the file,
// header, name and key sum, which must outlive it.
class StructureCheck {
public:
    StructureCheck(NodeFile& file, const Header& header, std::int32_t tableRecords, const std::string& name,
                   std::uint64_t* keySum)
        : file_(file), header_(header), tableRecords_(tableRecords), name_(name), keySum_(*keySum) {}

    // The nodes are read here; then the tree is walked while alongside runs: side by side
    // when the walk needs no file reads (every node is in the cache), else one after the
    // other. Every file operation stays on this thread.
    Status Run(const std::function<Status()>& alongside) {
        if (Status s = ReadAllNodes(); !s.ok()) return s;
        Status tree = Ok();
        Status other = Ok();
        const auto walk = [&] { tree = CheckTree(); };
        const auto work = [&] {
            if (alongside) other = alongside();
        };
        // With a slot for every node, Visit finds each key in memory and never reaches file_.Read,
        // so the walk can leave this thread. The work given as alongside must not change the node
        // cache or use the key sum before Run returns.
        if (file_.CachesEveryNode()) {
            // The jthread joins when walker leaves this block, so tree is set before it is looked
            // at below.
            std::vector<std::jthread> walker;
            platform::StartOrRun(walker, walk);
            work();
        } else {
            walk();
            // Here a bad tree saves the work; in the branch above the work has run anyway and its
            // result is dropped.
            if (tree.ok()) work();
        }
        return tree.ok() ? other : tree;
    }

private:
    Status CheckTree() {
        // The sum is built in the caller's variable, so after a refusal it may hold only part of
        // the keys.
        keySum_ = 0;
        const NodeLinks& root = links_[1];
        if (Status s = CheckFields(root); !s.ok()) return s;
        // No link leads to the root, so Enter never sees it; its fields and parent are checked
        // here instead.
        if (root.parent != 0) return Refuse("Parent link mismatch");
        if (tableRecords_ == 0) return CheckPlaceholder(root);
        // Each record needs a node of its own: a count of 5 leaves nodes 1..4, too few for 5
        // records. Spare nodes that the tree does not reach are allowed.
        if (tableRecords_ > file_.Count() - 1) return Refuse("Key count mismatch");
        return WalkInKeyOrder();
    }

    Status Refuse(std::string_view reason) const {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(name_, reason));
    }

    Status ReadAllNodes() {
        const std::size_t nodeSize = file_.NodeBytes();
        const std::int32_t count = file_.Count();
        links_.assign(static_cast<std::size_t>(count), NodeLinks{});
        // At least one node per block, or the loop below would not advance. With 50-byte nodes a
        // block holds 20971.
        const std::size_t perBlock = std::max<std::size_t>(1, kScanBlockBytes / nodeSize);
        std::vector<std::uint8_t> block(perBlock * nodeSize);
        platform::File reader;
        if (platform::DosCode rc = reader.Open(file_.Path(), platform::OpenMode::Read)) {
            return Fail(rc, "Error reading index file: " + name_);
        }
        for (std::int32_t first = 1; first < count;) {
            // The last block may be shorter: 10 nodes at 4 per block are read from 1, 5 and 9 as
            // 4, 4 and 1.
            const std::size_t n = std::min<std::size_t>(perBlock, static_cast<std::size_t>(count - first));
            std::size_t got = 0;
            if (platform::DosCode rc = reader.ReadAt(static_cast<std::int64_t>(first) * static_cast<std::int64_t>(nodeSize),
                                                     block.data(), n * nodeSize, &got)) {
                return Fail(rc, "Error reading index file: " + name_);
            }
            if (got != n * nodeSize) return Refuse("Invalid file length");
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* bytes = block.data() + i * nodeSize;
                const auto number = first + static_cast<std::int32_t>(i);
                NodeLinks& links = links_[static_cast<std::size_t>(number)];
                links.record = GetInt32(bytes);
                links.right = GetInt32(bytes + 8);
                links.left = GetInt32(bytes + 12);
                links.parent = GetInt32(bytes + 16);
                // A mismatch is only noted here and judged when the walk arrives, so a node
                // outside the tree cannot get the file refused.
                links.numberRight = GetInt32(bytes + 4) == number;
                links.keyLengthRight = bytes[20] == header_.keyLength;
                file_.Remember(number, bytes);
            }
            first += static_cast<std::int32_t>(n);
        }
        return Ok();
    }

    Status CheckFields(const NodeLinks& links) const {
        if (!links.numberRight) return Refuse("Invalid node number");
        if (!links.keyLengthRight) return Refuse("Key length byte mismatch");
        return Ok();
    }

    Status CheckPlaceholder(const NodeLinks& root) const {
        // An empty table still has node 1, with record 0 and no children. Its key is not looked
        // at, and the key sum stays 0.
        if (root.record != 0 || root.left != 0 || root.right != 0) return Refuse("Key count mismatch");
        if (header_.firstRecord != 0 || header_.lastRecord != 0) return Refuse("First/last record mismatch");
        return Ok();
    }

    // Checks the link from parent to child and marks the child as reached.
    Status Enter(std::int32_t parent, std::int32_t child) {
        // The range comes first because child indexes links_ and reached_. Callers skip 0, which
        // means no child.
        if (child < 1 || child >= file_.Count()) return Refuse("Node link outside the file");
        const NodeLinks& links = links_[static_cast<std::size_t>(child)];
        if (links.parent != parent) return Refuse("Parent link mismatch");
        // A link back to an ancestor already fails the parent test. This catches a node linked
        // twice by one parent: node 4 with left and right both 7 passes for the left link and is
        // refused for the right.
        if (reached_[static_cast<std::size_t>(child)]) return Refuse("Cycle in tree");
        if (Status s = CheckFields(links); !s.ok()) return s;
        reached_[static_cast<std::size_t>(child)] = true;
        return Ok();
    }

    // Counts the node in key order: its record must be new and in range, its key not
    // below the one before. The key is taken where the node cache holds it; a node the
    // cache could not keep is read again.
    Status Visit(std::int32_t number, std::int32_t record) {
        // Must precede the lookup: recordSeen_ has tableRecords_ + 1 entries, so that record
        // numbers index it directly.
        if (record < 1 || record > tableRecords_) return Refuse("Record number out of range");
        if (recordSeen_[static_cast<std::size_t>(record)]) return Refuse("Record number repeated");
        recordSeen_[static_cast<std::size_t>(record)] = true;
        std::string_view key;
        if (const std::uint8_t* cached = file_.Cached(number)) {
            key = KeyBytes(cached);
        } else {
            if (platform::DosCode rc = file_.Read(number, &node_)) return Fail(rc, "Error reading index file: " + name_);
            key = node_.key;
        }
        keySum_ += RecordKeyFingerprint(record, key);
        // Equal keys pass; only a key below its predecessor is refused.
        if (keysSeen_ > 0 && key < std::string_view(previousKey_)) return Refuse("Keys out of order");
        // A copy, since key may point into node_, which the next uncached read overwrites.
        previousKey_.assign(key);
        if (keysSeen_ == 0 && record != header_.firstRecord) return Refuse("First/last record mismatch");
        lastRecord_ = record;
        ++keysSeen_;
        return Ok();
    }

    std::string_view KeyBytes(const std::uint8_t* node) const {
        return {reinterpret_cast<const char*>(node + kNodeOverhead), file_.KeyLength()};
    }

    // An in-order walk with its own stack: it goes left as far as it can, visits the top, then
    // turns right. Root 1 with children 2 (left) and 3 (right) is visited as 2, 1, 3. Enter admits
    // a node once at most, so the walk ends even on damaged links.
    Status WalkInKeyOrder() {
        reached_.assign(links_.size(), false);
        recordSeen_.assign(static_cast<std::size_t>(tableRecords_) + 1, false);
        reached_[1] = true;
        // The nodes waiting for their visit, with what the visit needs of their links (read
        // again at the visit, they would often have left the processor's cache).
        struct Waiting {
            std::int32_t number;
            std::int32_t record;
            std::int32_t right;
        };
        std::vector<Waiting> path;
        std::int32_t current = 1;
        while (current != 0 || !path.empty()) {
            while (current != 0) {
                const NodeLinks& links = links_[static_cast<std::size_t>(current)];
                path.push_back({current, links.record, links.right});
                if (links.left != 0) {
                    // Enter must accept the link before current takes it, as the next round uses
                    // it as an index unchecked.
                    if (Status s = Enter(current, links.left); !s.ok()) return s;
                }
                current = links.left;
            }
            const Waiting node = path.back();
            path.pop_back();
            if (Status s = Visit(node.number, node.record); !s.ok()) return s;
            if (node.right != 0) {
                if (Status s = Enter(node.number, node.right); !s.ok()) return s;
            }
            current = node.right;
        }
        // Only too few keys can show up here; one too many would have repeated a record or left
        // the range in Visit.
        if (keysSeen_ != tableRecords_) return Refuse("Key count mismatch");
        if (lastRecord_ != header_.lastRecord) return Refuse("First/last record mismatch");
        return Ok();
    }

    NodeFile& file_;
    const Header& header_;
    std::int32_t tableRecords_;
    const std::string& name_;
    std::uint64_t& keySum_;
    std::vector<NodeLinks> links_;
    std::vector<bool> reached_;
    std::vector<bool> recordSeen_;
    Node node_;
    std::string previousKey_;
    std::int32_t keysSeen_ = 0;
    std::int32_t lastRecord_ = 0;
};

}  // namespace

std::string CorruptedMessage(const std::string& name, std::string_view reason) {
    return "Index file corrupted. " + name + " (" + std::string(reason) + ").";
}

Status CheckIndexStructure(NodeFile& file, const Header& header, std::int32_t tableRecords,
                           const std::string& name, std::uint64_t* keySum,
                           const std::function<Status()>& alongside) {
    // Without node 1 there is no root, and CheckTree reads links_[1] without asking.
    if (file.Count() < 2) return Fail(store::table::kIndexCorrupted, CorruptedMessage(name, "Invalid file length"));
    return StructureCheck(file, header, tableRecords, name, keySum).Run(alongside);
}

// The key's hash and the record number, mixed (splitmix64's finaliser) so that a key moved
// to another record, or two keys swapped, changes the sum.
std::uint64_t RecordKeyFingerprint(std::int32_t record, std::string_view key) {
    // std::hash need only be stable within one run of the program, so sums are for comparing in
    // memory, not for storing.
    std::uint64_t x = std::hash<std::string_view>{}(key) + 0x9e3779b97f4a7c15ULL * static_cast<std::uint32_t>(record);
    // Without this mixing the sum would be all key hashes plus a multiple of all record numbers,
    // and swapping the keys of records 1 and 2 would leave it unchanged.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace store::index
