/*
 * Take picks one of two buffers by node number and grows it for a new node; a write-out then reads
 * ChangedInOrder and Added before Clear forgets both.
 */
#include "store/index/held_nodes.h"

#include <algorithm>

namespace store::index {

HeldNodes::HeldNodes(std::size_t nodeSize, std::int32_t fileNodes) : nodeSize_(nodeSize), fileNodes_(fileNodes) {}

std::uint8_t* HeldNodes::Take(std::int32_t n) {
    if (n >= fileNodes_) {
        const auto at = static_cast<std::size_t>(n - fileNodes_) * nodeSize_;
        // Only the next node in sequence grows the run: with 10 file nodes and 2 added, node 12
        // lands exactly at the end and gets room.
        if (at == added_.size()) added_.resize(at + nodeSize_);
        return added_.data() + at;
    }
    if (!Marked(n)) {
        const auto word = static_cast<std::size_t>(n) / 64;
        if (word >= marks_.size()) marks_.resize(static_cast<std::size_t>(fileNodes_) / 64 + 1);
        marks_[word] |= std::uint64_t{1} << (static_cast<unsigned>(n) % 64);
        slots_.emplace(n, changed_.size() / nodeSize_);
        changed_.resize(changed_.size() + nodeSize_);
    }
    return changed_.data() + slots_.at(n) * nodeSize_;
}

std::vector<std::pair<std::int32_t, const std::uint8_t*>> HeldNodes::ChangedInOrder() const {
    std::vector<std::pair<std::int32_t, const std::uint8_t*>> nodes;
    nodes.reserve(slots_.size());
    for (const auto& [n, slot] : slots_) nodes.emplace_back(n, changed_.data() + slot * nodeSize_);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

void HeldNodes::Clear(std::int32_t fileNodes) {
    // Zeroing whole words is enough because every mark goes, and it costs only as much as the
    // nodes held.
    for (const auto& held : slots_) marks_[static_cast<std::size_t>(held.first) / 64] = 0;
    slots_.clear();
    changed_.clear();
    added_.clear();
    fileNodes_ = fileNodes;
}

}  // namespace store::index
