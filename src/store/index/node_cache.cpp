/*
 * Keeps copies of index nodes in one block of equal slots, each holding a node number followed by
 * that node's bytes. The constructor sizes the block from the node count, up to a cap derived from
 * the byte limit, and FileGrew doubles it as the file grows. Resize carries the nodes already held
 * into the new block through Store.
 */
#include "store/index/node_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace store::index {

namespace {

std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

std::size_t PowerOfTwoAtMost(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p <<= 1;
    return p;
}

constexpr std::size_t kMinSlots = 256;

}  // namespace

NodeCache::NodeCache(std::size_t nodeSize, std::int32_t nodeCount, std::size_t bytesLimit, bool filledAtOnce)
    : nodeSize_(nodeSize),
      slotBytes_(kTagBytes + nodeSize),
      maxSlots_(PowerOfTwoAtMost(std::max(bytesLimit / slotBytes_, kMinSlots))) {
    const auto nodes = static_cast<std::size_t>(std::max(nodeCount, 0));
    // If the limit has room for 1000 slots, the cap is 512, so 600 nodes get 512 slots; even a
    // tiny limit leaves 256.
    Resize(std::min(maxSlots_, PowerOfTwoAtLeast(std::max(nodes, kMinSlots))), filledAtOnce);
}

std::int32_t NodeCache::Tag(const std::uint8_t* slot) {
    std::int32_t tag = 0;
    std::memcpy(&tag, slot, kTagBytes);
    return tag;
}

void NodeCache::Store(std::int32_t n, const std::uint8_t* bytes) {
    std::uint8_t* slot = Slot(n);
    std::memcpy(slot, &n, kTagBytes);
    std::memcpy(slot + kTagBytes, bytes, nodeSize_);
}

void NodeCache::FileGrew(std::int32_t nodeCount) {
    if (static_cast<std::size_t>(nodeCount) > slots_ && slots_ < maxSlots_) Resize(slots_ * 2);
}

void NodeCache::Resize(std::size_t slots, bool populate) {
    const std::size_t oldSlots = slots_;
    // The previous block stays alive in old until its nodes are copied.
    platform::ZeroedBlock old = std::exchange(memory_, platform::ZeroedBlock(slots * slotBytes_, populate));
    slots_ = slots;
    for (std::size_t i = 0; i < oldSlots; ++i) {
        const std::uint8_t* slot = old.Data() + i * slotBytes_;
        // Tag 0 marks a slot never filled, so the block must start zeroed and node 0 cannot be
        // held.
        if (const std::int32_t tag = Tag(slot); tag != 0) Store(tag, slot + kTagBytes);
    }
}

}  // namespace store::index
