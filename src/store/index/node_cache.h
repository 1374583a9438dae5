// A direct-mapped copy of node bytes in memory, beneath the node reads of an open index.
// It never changes what is in the file: every write still goes to the file, and the cache
// only answers reads of nodes it holds. It grows with the file up to a byte limit.
// Each slot holds the number of the node it keeps in front of the node's bytes, so that a
// lookup touches one place in memory, not two.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/zeroed_block.h"

namespace store::index {

// Upper bound of the memory a cache may take: enough for every node of a 10^6-record index.
inline constexpr std::size_t kNodeCacheBytesLimit = std::size_t{128} << 20;

class NodeCache {
public:
    // filledAtOnce: every node is about to be stored (an open that reads the whole file),
    // so the memory for them is made in one go.
    NodeCache(std::size_t nodeSize, std::int32_t nodeCount, std::size_t bytesLimit, bool filledAtOnce = false);

    // A pointer to the cached bytes of node n, or nullptr.
    const std::uint8_t* Find(std::int32_t n) const {
        const std::uint8_t* slot = Slot(n);
        return Tag(slot) == n ? slot + kTagBytes : nullptr;
    }
    void Store(std::int32_t n, const std::uint8_t* bytes);
    // Asks the processor to start loading the slot of node n (a hint; nothing changes).
    void Prefetch(std::int32_t n) const {
        const std::uint8_t* slot = Slot(n);
        __builtin_prefetch(slot);
        __builtin_prefetch(slot + slotBytes_ - 1);
    }
    // Node n has slot n mod Slots(): with Slots() above every node number nothing is evicted.
    std::size_t Slots() const { return slots_; }
    // Called when the file has grown to nodeCount nodes; may enlarge the cache.
    void FileGrew(std::int32_t nodeCount);

private:
    static constexpr std::size_t kTagBytes = sizeof(std::int32_t);
    void Resize(std::size_t slots, bool populate = false);
    std::uint8_t* Slot(std::int32_t n) const {
        return memory_.Data() + (static_cast<std::size_t>(n) & (slots_ - 1)) * slotBytes_;
    }
    static std::int32_t Tag(const std::uint8_t* slot);

    std::size_t nodeSize_;
    std::size_t slotBytes_;  // the tag (node number held, 0 when empty), then the node's bytes
    std::size_t maxSlots_;
    std::size_t slots_ = 0;
    platform::ZeroedBlock memory_;  // zero: every tag empty
};

}  // namespace store::index
