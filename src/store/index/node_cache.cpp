#include "store/index/node_cache.h"

#include <algorithm>
#include <cstring>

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

NodeCache::NodeCache(std::size_t nodeSize, std::int32_t nodeCount, std::size_t bytesLimit)
    : nodeSize_(nodeSize), maxSlots_(PowerOfTwoAtMost(std::max(bytesLimit / nodeSize, kMinSlots))) {
    const auto nodes = static_cast<std::size_t>(std::max(nodeCount, 0));
    Resize(std::min(maxSlots_, PowerOfTwoAtLeast(std::max(nodes, kMinSlots))));
}

const std::uint8_t* NodeCache::Find(std::int32_t n) const {
    const std::size_t slot = SlotOf(n);
    return tags_[slot] == n ? bytes_.get() + slot * nodeSize_ : nullptr;
}

void NodeCache::Store(std::int32_t n, const std::uint8_t* bytes) {
    const std::size_t slot = SlotOf(n);
    tags_[slot] = n;
    std::memcpy(bytes_.get() + slot * nodeSize_, bytes, nodeSize_);
}

void NodeCache::FileGrew(std::int32_t nodeCount) {
    if (static_cast<std::size_t>(nodeCount) > tags_.size() && tags_.size() < maxSlots_) {
        Resize(tags_.size() * 2);
    }
}

void NodeCache::Resize(std::size_t slots) {
    std::vector<std::int32_t> oldTags = std::move(tags_);
    std::unique_ptr<std::uint8_t[]> oldBytes = std::move(bytes_);
    tags_.assign(slots, 0);
    bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(slots * nodeSize_);
    for (std::size_t i = 0; i < oldTags.size(); ++i) {
        if (oldTags[i] != 0) Store(oldTags[i], oldBytes.get() + i * nodeSize_);
    }
}

}  // namespace store::index
