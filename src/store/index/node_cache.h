// A direct-mapped copy of node bytes in memory, beneath the node reads of an open index.
// It never changes what is in the file: every write still goes to the file, and the cache
// only answers reads of nodes it holds. It grows with the file up to a byte limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace store::index {

// Upper bound of the memory a cache may take: enough for every node of a 10^6-record index.
inline constexpr std::size_t kNodeCacheBytesLimit = std::size_t{128} << 20;

class NodeCache {
public:
    NodeCache(std::size_t nodeSize, std::int32_t nodeCount, std::size_t bytesLimit);

    // A pointer to the cached bytes of node n, or nullptr.
    const std::uint8_t* Find(std::int32_t n) const;
    void Store(std::int32_t n, const std::uint8_t* bytes);
    // Node n has slot n mod Slots(): with Slots() above every node number nothing is evicted.
    std::size_t Slots() const { return tags_.size(); }
    // Called when the file has grown to nodeCount nodes; may enlarge the cache.
    void FileGrew(std::int32_t nodeCount);

private:
    void Resize(std::size_t slots);
    std::size_t SlotOf(std::int32_t n) const { return static_cast<std::size_t>(n) & (tags_.size() - 1); }

    std::size_t nodeSize_;
    std::size_t maxSlots_;
    std::vector<std::int32_t> tags_;  // node number held by each slot, 0 when empty
    std::unique_ptr<std::uint8_t[]> bytes_;  // slots * nodeSize_; a slot's bytes are set when it is tagged
};

}  // namespace store::index
