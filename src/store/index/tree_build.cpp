#include "store/index/tree_build.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "store/index/node_format.h"

namespace store::index {

namespace {

// A node's place in the tree: the sorted position it holds and its links.
struct PlannedNode {
    std::int32_t position = 0;
    std::int32_t parent = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

struct Range {
    std::int32_t lo;
    std::int32_t hi;
    std::int32_t node;
    std::int32_t parent;
};

// The plan of the tree over sorted positions 1..count, indexed by node number.
class TreePlanner {
public:
    explicit TreePlanner(SortedItems& items) : items_(items) {}

    Status Plan(std::vector<PlannedNode>* plan) {
        if (Status s = FindRunStarts(); !s.ok()) return s;
        plan->assign(static_cast<std::size_t>(items_.Count()) + 1, PlannedNode{});
        std::int32_t nextFree = 2;
        std::vector<Range> pending{{1, items_.Count(), 1, 0}};
        while (!pending.empty()) {
            const Range r = pending.back();
            pending.pop_back();
            PlannedNode& node = (*plan)[static_cast<std::size_t>(r.node)];
            const std::int32_t m = std::max(r.lo, runStart_[static_cast<std::size_t>((r.lo + r.hi) / 2)]);
            node.position = m;
            node.parent = r.parent;
            node.left = m - 1 < r.lo ? 0 : nextFree++;
            node.right = m + 1 > r.hi ? 0 : nextFree++;
            if (node.right != 0) pending.push_back({m + 1, r.hi, node.right, r.node});
            if (node.left != 0) pending.push_back({r.lo, m - 1, node.left, r.node});
        }
        return Ok();
    }

private:
    // runStart_[i]: the first sorted position whose key equals position i's key.
    Status FindRunStarts() {
        runStart_.assign(static_cast<std::size_t>(items_.Count()) + 1, 1);
        std::string previous;
        std::string key;
        std::int32_t record = 0;
        for (std::int32_t i = 1; i <= items_.Count(); ++i) {
            if (Status s = items_.Get(i, &key, &record); !s.ok()) return s;
            runStart_[static_cast<std::size_t>(i)] = (i > 1 && key == previous) ? runStart_[static_cast<std::size_t>(i - 1)] : i;
            previous.swap(key);
        }
        return Ok();
    }

    SortedItems& items_;
    std::vector<std::int32_t> runStart_;
};

// Writes nodes 1..plan.size()-1 in order, in pieces of about pieceBytes.
Status WriteNodes(platform::File& file, const std::string& name, std::size_t keyLength, SortedItems& items,
                  const std::vector<PlannedNode>& plan, std::size_t pieceBytes) {
    const std::size_t nodeSize = NodeSize(keyLength);
    const std::size_t perPiece = std::max<std::size_t>(1, pieceBytes / nodeSize);
    std::vector<std::uint8_t> piece;
    piece.reserve(perPiece * nodeSize);
    std::int64_t offset = static_cast<std::int64_t>(nodeSize);  // node 1 follows the header node
    Node node;
    for (std::size_t n = 1; n < plan.size(); ++n) {
        const PlannedNode& planned = plan[n];
        if (Status s = items.Get(planned.position, &node.key, &node.record); !s.ok()) return s;
        node.number = static_cast<std::int32_t>(n);
        node.parent = planned.parent;
        node.left = planned.left;
        node.right = planned.right;
        piece.resize(piece.size() + nodeSize);
        EncodeNode(node, keyLength, piece.data() + piece.size() - nodeSize);
        if (piece.size() >= perPiece * nodeSize || n + 1 == plan.size()) {
            if (platform::DosCode rc = file.WriteAt(offset, piece.data(), piece.size())) {
                return Fail(rc, "Error writing index file: " + name + "." + " [Index_On/MakeIndex]");
            }
            offset += static_cast<std::int64_t>(piece.size());
            piece.clear();
        }
    }
    return Ok();
}

Status WriteTree(platform::File& file, const std::string& name, std::size_t keyLength, std::int32_t count,
                 const KeySource& keys, const BuildLimits& limits, BuildResult* result) {
    const auto lengthMismatch = [] {
        return Fail(store::table::kSizeMismatch,
                    "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
    };
    KeySource checkedKeys([&](std::int32_t record, std::string* key) -> Status {
        if (Status s = keys.each(record, key); !s.ok()) return s;
        return key->size() == keyLength ? Ok() : lengthMismatch();
    });
    if (keys.all) {
        checkedKeys.all = [&](const KeyTaker& take) -> Status {
            std::atomic<bool> mismatch{false};
            const Status s = keys.all([&](std::int32_t record, std::string_view key) {
                if (key.size() == keyLength) {
                    take(record, key);
                } else {
                    mismatch = true;
                }
            });
            if (!s.ok()) return s;
            return mismatch ? lengthMismatch() : Ok();
        };
    }
    const std::size_t nodeSize = NodeSize(keyLength);
    Header header;
    header.keyLength = static_cast<std::uint8_t>(keyLength);
    header.recordCount = count;
    if (count <= 1) {
        Node node;
        node.number = 1;
        if (count == 1) {
            if (Status s = checkedKeys.each(1, &node.key); !s.ok()) return s;
            node.record = 1;
            header.firstRecord = header.lastRecord = 1;
        }
        std::vector<std::uint8_t> bytes(nodeSize);
        EncodeNode(node, keyLength, bytes.data());
        if (platform::DosCode rc = file.WriteAt(static_cast<std::int64_t>(nodeSize), bytes.data(), bytes.size())) {
            return Fail(rc, "Error writing index file: " + name);
        }
    } else {
        SortedItems items;
        if (Status s = items.Sort(count, keyLength, checkedKeys, name, limits.sortMemoryBytes); !s.ok()) return s;
        if (result != nullptr) result->usedWorkFile = items.UsedWorkFile();
        std::vector<PlannedNode> plan;
        if (Status s = TreePlanner(items).Plan(&plan); !s.ok()) return s;
        if (Status s = WriteNodes(file, name, keyLength, items, plan, limits.outputBufferBytes); !s.ok()) return s;
        std::string key;
        if (Status s = items.Get(1, &key, &header.firstRecord); !s.ok()) return s;
        if (Status s = items.Get(count, &key, &header.lastRecord); !s.ok()) return s;
    }
    std::vector<std::uint8_t> headerBytes(nodeSize, 0);
    EncodeHeader(header, headerBytes.data());
    if (platform::DosCode rc = file.WriteAt(0, headerBytes.data(), headerBytes.size())) {
        return Fail(rc, "Error writing index file: " + name);
    }
    if (platform::DosCode rc = file.Commit()) return Fail(rc, "Error writing index file: " + name);
    return Ok();
}

}  // namespace

Status WriteIndexFile(const std::string& path, std::size_t keyLength, std::int32_t count, const KeySource& keys,
                      const BuildLimits& limits, BuildResult* result) {
    if (keyLength == 0 || keyLength > kMaxKeyLength) {
        return Fail(store::table::kSizeMismatch,
                    "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
    }
    const std::string temporary = platform::BesidePath(path);
    platform::File file;
    if (platform::DosCode rc = file.Create(temporary)) return Fail(rc, "Error creating index file: " + path);
    Status status = WriteTree(file, path, keyLength, count, keys, limits, result);
    // Best effort: an index that keeps default permissions is still the right index.
    if (status.ok() && platform::EntryExists(path, platform::EntryKind::RegularFile)) (void)file.TakeModeOf(path);
    if (platform::DosCode rc = file.Close(); status.ok() && rc != 0) {
        status = Fail(rc, "Error closing index file: " + path);
    }
    if (status.ok()) {
        if (platform::DosCode rc = platform::ReplaceWithBeside(path)) {
            status = Fail(rc, "Error creating index file: " + path);
        }
    }
    if (!status.ok()) (void)platform::RemoveFile(temporary);  // the build's failure is the one to report
    return status;
}

}  // namespace store::index
