// Writing a complete index file from the keys of records 1..count.
// The keys are sorted (SortedItems) and written as a height-balanced tree: the middle item
// of a range becomes a node (moved down to the first of a run of equal keys, so that equal
// keys always lie to its right), its two children take the next free node numbers, left
// before right, when it is placed, and the ranges are then built left first. Root is
// node 1. No recursion: the ranges wait on explicit stacks. The tree is planned first
// (each node's sorted position and links; the subtrees below the top on several threads,
// since the node numbers of every subtree follow from the sizes of the ranges) and then
// written out in node order, so the file is written front to back in large pieces, each
// sent on its way to disk as soon as it is written.
//
// The file is written under a temporary name beside the target ("<path>.$$$"), committed
// and only then renamed over the target, so an interrupted build never leaves a partial
// index under the index's name. A failed build removes the temporary file.
#pragma once

#include <cstdint>
#include <string>

#include "store/index/sort_items.h"
#include "store/index/status.h"

namespace store::index {

// The nodes are written in node order, this many bytes per write (two such pieces are
// held: one written while the next is encoded).
inline constexpr std::size_t kBuildBufferBytes = std::size_t{8} << 20;

struct BuildLimits {
    std::size_t sortMemoryBytes = 0;  // 0: the index's memory budget
    std::size_t outputBufferBytes = kBuildBufferBytes;
};

struct BuildResult {
    bool usedWorkFile = false;
};

// keyLength is the length every key must have (a key of another length is kSizeMismatch);
// count 0 writes the empty index (header and placeholder root).
Status WriteIndexFile(const std::string& path, std::size_t keyLength, std::int32_t count, const KeySource& keys,
                      const BuildLimits& limits = {}, BuildResult* result = nullptr);

}  // namespace store::index
