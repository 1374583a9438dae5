#include "store/index/tree_build.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/parallel_read.h"
#include "platform/paths.h"
#include "platform/worker_threads.h"
#include "store/index/memory_budget.h"
#include "store/index/node_format.h"

namespace store::index {

namespace {

// A node's place in the tree: the sorted position it holds and its links.
struct PlannedNode {
    std::int32_t position;
    std::int32_t parent;
    std::int32_t left;
    std::int32_t right;
};

// The range of sorted positions lo..hi to be placed under node `node`, and the first node
// number its nodes below that one take: a node's children take the next free numbers when
// it is placed and the left subtree is built first, so the nodes below a subtree's root
// take a block of numbers of their own, one fewer than the subtree's size, with the left
// subtree's block before the right one's.
struct Range {
    std::int32_t lo;
    std::int32_t hi;
    std::int32_t node;
    std::int32_t parent;
    std::int32_t firstFree;
};

// The plan of the tree over sorted positions 1..count, indexed by node number. The top of
// the tree is placed here; the subtrees below it, each knowing its own node numbers, are
// placed side by side on several threads, each with a stack of its own (no recursion).
class TreePlanner {
public:
    explicit TreePlanner(SortedItems& items) : items_(items) {}

    // Every node 1..Count() is planned; node 0 is left as it is.
    Status Plan(BuildArray<PlannedNode>* plan) {
        if (Status s = items_.RunStarts(&runStart_); !s.ok()) return s;
        *plan = BuildArray<PlannedNode>(static_cast<std::size_t>(items_.Count()) + 1);
        PlannedNode* nodes = plan->get();
        const std::size_t wanted = kSubtreesPerThread * platform::PassThreads();
        std::deque<Range> subtrees{{1, items_.Count(), 1, 0, 2}};
        while (!subtrees.empty() && subtrees.size() < wanted) {
            const Range r = subtrees.front();
            subtrees.pop_front();
            Place(r, nodes, [&subtrees](const Range& child) { subtrees.push_back(child); });
        }
        std::atomic<std::size_t> next{0};
        platform::OnThreads(platform::PassThreads(), [&](std::size_t) {
            std::vector<Range> pending;
            for (std::size_t i = next++; i < subtrees.size(); i = next++) {
                pending.push_back(subtrees[i]);
                while (!pending.empty()) {
                    const Range r = pending.back();
                    pending.pop_back();
                    Place(r, nodes, [&pending](const Range& child) { pending.push_back(child); });
                }
            }
        });
        return Ok();
    }

private:
    static constexpr std::size_t kSubtreesPerThread = 8;

    // Plans r's node: the middle of the range (moved down to the first of a run of equal
    // keys), its parent and its children, whose ranges go to more(range).
    template <typename More>
    void Place(const Range& r, PlannedNode* nodes, const More& more) const {
        const std::int32_t m = std::max(r.lo, runStart_[static_cast<std::size_t>(r.lo + (r.hi - r.lo) / 2 - 1)]);
        std::int32_t nextFree = r.firstFree;
        const std::int32_t left = m - 1 < r.lo ? 0 : nextFree++;
        const std::int32_t right = m + 1 > r.hi ? 0 : nextFree++;
        nodes[r.node] = {m, r.parent, left, right};
        if (left != 0) more(Range{r.lo, m - 1, left, r.node, nextFree});
        if (right != 0) more(Range{m + 1, r.hi, right, r.node, nextFree + (left != 0 ? m - r.lo - 1 : 0)});
    }

    SortedItems& items_;
    BuildArray<std::int32_t> runStart_;  // see SortedItems::RunStarts
};

// Items asked for ahead of their encoding, so that their reads overlap.
constexpr std::size_t kPrefetchAhead = 16;

// Encodes nodes first..first+n-1 into piece. Items sorted in memory are encoded on the
// pass threads, each a stretch of the piece, started into *workers (the piece is whole
// once they are joined); items in the work file are read and encoded here and now.
Status EncodePiece(SortedItems& items, std::span<const PlannedNode> plan, std::size_t first, std::size_t n,
                   std::uint8_t* piece, std::vector<std::jthread>* workers) {
    const std::size_t keyLength = items.KeyLength();
    const std::size_t nodeSize = NodeSize(keyLength);
    const auto encode = [plan, keyLength, nodeSize, first, piece](std::size_t i, std::string_view key,
                                                                   std::int32_t record) {
        const PlannedNode& planned = plan[first + i];
        EncodeNode({record, static_cast<std::int32_t>(first + i), planned.right, planned.left, planned.parent}, key,
                   keyLength, piece + i * nodeSize);
    };
    if (items.InMemory(1) != nullptr) {
        const std::size_t threads = platform::PassThreads();
        for (std::size_t part = 0; part < threads; ++part) {
            platform::StartOrRun(*workers, [&items, plan, encode, keyLength, first, n, part, threads] {
                const std::size_t end = n * (part + 1) / threads;
                for (std::size_t i = n * part / threads; i < end; ++i) {
                    if (i + kPrefetchAhead < end) items.Prefetch(plan[first + i + kPrefetchAhead].position);
                    const std::uint8_t* item = items.InMemory(plan[first + i].position);
                    encode(i, {reinterpret_cast<const char*>(item), keyLength}, GetInt32(item + keyLength + 2));
                }
            });
        }
        return Ok();
    }
    std::string key;
    std::int32_t record = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (Status s = items.Get(plan[first + i].position, &key, &record); !s.ok()) return s;
        encode(i, key, record);
    }
    return Ok();
}

// Starts the write-back of the pages a file holds so far each time it is asked, on a
// thread of its own, so that the writer never waits while the system queues them; the
// commit at the end then finds most of the file on its way to disk. Where no thread can
// be started, the write-back is started by Ask itself.
class WriteBackStarter {
public:
    explicit WriteBackStarter(platform::File& file) : file_(file) {
        try {
            thread_ = std::jthread([this](const std::stop_token& stop) {
                std::uint64_t seen = 0;
                while (true) {
                    asked_.wait(seen);
                    if (stop.stop_requested()) return;
                    seen = asked_.load();
                    file_.StartWriteBack();
                }
            });
        } catch (const std::system_error&) {
            // Ask starts it itself.
        }
    }
    ~WriteBackStarter() {
        if (!thread_.joinable()) return;
        thread_.request_stop();
        Ask();
    }
    WriteBackStarter(const WriteBackStarter&) = delete;
    WriteBackStarter& operator=(const WriteBackStarter&) = delete;

    void Ask() {
        if (!thread_.joinable()) {
            file_.StartWriteBack();
            return;
        }
        ++asked_;
        asked_.notify_one();
    }

private:
    platform::File& file_;
    std::atomic<std::uint64_t> asked_{0};
    std::jthread thread_;  // declared last: it stops and is joined before the rest goes
};

// Writes nodes 1..plan.size()-1 in order, in pieces of about pieceBytes, each written on
// this thread while the next one is encoded.
Status WriteNodes(platform::File& file, const std::string& name, SortedItems& items,
                  std::span<const PlannedNode> plan, std::size_t pieceBytes) {
    const std::size_t nodeSize = NodeSize(items.KeyLength());
    const std::size_t perPiece = std::max<std::size_t>(1, pieceBytes / nodeSize);
    // Each piece is encoded whole before it is written: not zeroed first.
    std::array<std::unique_ptr<std::uint8_t[]>, 2> pieces;
    for (auto& piece : pieces) piece = std::make_unique_for_overwrite<std::uint8_t[]>(perPiece * nodeSize);
    WriteBackStarter writeBack(file);
    std::vector<std::jthread> encoding;  // declared after the pieces: joined before they go
    std::size_t current = 0;
    if (Status s = EncodePiece(items, plan, 1, std::min(perPiece, plan.size() - 1), pieces[current].get(), &encoding);
        !s.ok()) {
        return s;
    }
    for (std::size_t first = 1; first < plan.size();) {
        const std::size_t n = std::min(perPiece, plan.size() - first);
        encoding.clear();  // joined: the piece at first is whole
        const std::size_t next = first + n;
        if (next < plan.size()) {
            if (Status s = EncodePiece(items, plan, next, std::min(perPiece, plan.size() - next),
                                       pieces[1 - current].get(), &encoding);
                !s.ok()) {
                return s;
            }
        }
        if (platform::DosCode rc =
                file.WriteAt(static_cast<std::int64_t>(first * nodeSize), pieces[current].get(), n * nodeSize)) {
            return Fail(rc, "Error writing index file: " + name + "." + " [Index_On/MakeIndex]");
        }
        writeBack.Ask();
        first = next;
        current = 1 - current;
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
        BuildArray<PlannedNode> plan;
        if (Status s = TreePlanner(items).Plan(&plan); !s.ok()) return s;
        const std::span<const PlannedNode> nodes(plan.get(), static_cast<std::size_t>(count) + 1);
        if (Status s = WriteNodes(file, name, items, nodes, limits.outputBufferBytes); !s.ok()) return s;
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
