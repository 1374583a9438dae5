// An open index file seen as an array of numbered nodes (node 0 the header).
// Nodes are read in place from a read-only map of the file (platform::FileMap), so the
// program keeps no copy of them: the system's file cache holds the pages. Where the
// system gives no map the nodes are read through the file, one at a time.
// With write-through on, every node write goes to the file and is committed to disk at
// once. With it off, node writes are held in memory (held_nodes.h) and reach the file
// together on WriteOut, on WriteHeader and Close, and whenever more than a few MiB are
// held; reads see them meanwhile. The file on disk then lags behind the tree, which is
// harmless: its header, written only after every held node, still counts the records of
// the last write, so an index cut off by a crash is refused at the next open.
// The caller keeps node numbers within 1..Count()-1 for reads and 1..Count() for writes
// (Count() appends one node).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_map.h"
#include "store/index/held_nodes.h"
#include "store/index/node_format.h"

namespace store::index {

enum class NodeReads { Mapped, ThroughFile };

class NodeFile {
public:
    NodeFile(platform::File file, std::size_t keyLength, std::int32_t nodeCount, NodeReads reads = NodeReads::Mapped);

    std::size_t KeyLength() const { return keyLength_; }
    std::size_t NodeBytes() const { return nodeSize_; }
    std::int32_t Count() const { return count_; }
    const std::string& Path() const { return file_.Path(); }
    // Whether nodes are read in place; without a map every read is a file read.
    bool Mapped() const { return map_.Data() != nullptr; }

    [[nodiscard]] platform::DosCode Read(std::int32_t n, Node* out);
    // The bytes of node n, in the map or read into a buffer; valid until the next call
    // that reads or writes a node. A map that another program cut short is a read fault.
    [[nodiscard]] platform::DosCode Bytes(std::int32_t n, const std::uint8_t** bytes);
    // For a descent that looks at many nodes: where node n's bytes lie, held or in the map,
    // without reading them or mapping anew; nullptr when Bytes must fetch them. A mapped
    // page that another program cut off reads as zeros, which WasCut() tells afterwards.
    const std::uint8_t* Where(std::int32_t n) const {
        if (const std::uint8_t* held = held_.Find(n)) return held;
        return map_.Covers(Offset(n), nodeSize_) ? map_.Data() + Offset(n) : nullptr;
    }
    bool WasCut() const { return map_.WasCut(); }
    [[nodiscard]] platform::DosCode Write(const Node& node);
    // Writes the held nodes first, so that the header never counts nodes the file lacks.
    [[nodiscard]] platform::DosCode WriteHeader(const Header& header);
    // Writes the held nodes to the file (no commit). After a failure they stay held, and
    // the next write-out writes them all again.
    [[nodiscard]] platform::DosCode WriteOut();
    // A hint that node n is about to be read: its bytes start to load, both ends of it (0
    // is ignored).
    void Prefetch(std::int32_t n) const {
        if (n <= 0 || !map_.Covers(Offset(n), nodeSize_)) return;
        __builtin_prefetch(map_.Data() + Offset(n));
        __builtin_prefetch(map_.Data() + Offset(n) + nodeSize_ - 1);
    }
    // Around a pass over every node: the pages are mapped at once before it (a hint), and
    // after it those of a file above an eighth of the memory budget (memory_budget.h) are
    // given back, so that the resident size keeps only what later reads touch; a smaller
    // file keeps them, and its lookups find them mapped.
    void PrepareFullRead() const;
    void EndFullRead() const;

    void SetWriteThrough(bool on) { writeThrough_ = on; }
    [[nodiscard]] platform::DosCode Close();

private:
    std::int64_t Offset(std::int32_t n) const {
        return static_cast<std::int64_t>(n) * static_cast<std::int64_t>(nodeSize_);
    }
    void MapFile();
    bool MapHolds(std::int32_t first, std::int32_t count);
    [[nodiscard]] platform::DosCode WriteBytes(std::int32_t n, const std::uint8_t* bytes);
    [[nodiscard]] platform::DosCode WriteChangedNodes();

    platform::File file_;
    std::size_t keyLength_;
    std::size_t nodeSize_;
    std::int32_t count_;
    bool writeThrough_ = false;
    platform::FileMap map_;
    std::vector<std::uint8_t> buffer_;
    HeldNodes held_;
    std::vector<std::uint8_t> span_;  // a run of nodes being written out
};

}  // namespace store::index
