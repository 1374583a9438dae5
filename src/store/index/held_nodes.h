// Node writes held back in memory until they are written out together: the bytes of each
// node written since the last write-out, so that a run of inserts costs no system call per
// node. Nodes the file already holds are kept one by one, each once however often it is
// written; nodes added past the file's end are kept as one run, in node order. Reads look
// here before they look at the file.
//
// Pointers handed out stay valid until the next Take or Clear.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace store::index {

class HeldNodes {
public:
    // fileNodes: the nodes the file holds.
    HeldNodes(std::size_t nodeSize, std::int32_t fileNodes);

    std::int32_t FileNodes() const { return fileNodes_; }
    bool Empty() const { return added_.empty() && changed_.empty(); }
    std::size_t Bytes() const { return added_.size() + changed_.size(); }

    // The held bytes of node n, or nullptr when it has none.
    const std::uint8_t* Find(std::int32_t n) const {
        if (n >= fileNodes_) {
            const auto at = static_cast<std::size_t>(n - fileNodes_) * nodeSize_;
            return at < added_.size() ? added_.data() + at : nullptr;
        }
        if (!Marked(n)) return nullptr;
        return changed_.data() + slots_.at(n) * nodeSize_;
    }
    // Room for the bytes of node n: its held copy, or a new one. n is below FileNodes()
    // or at most one past the added run.
    std::uint8_t* Take(std::int32_t n);

    // The held nodes of the file in ascending order, with their bytes.
    std::vector<std::pair<std::int32_t, const std::uint8_t*>> ChangedInOrder() const;
    // The bytes of the added nodes, from node FileNodes() on.
    const std::vector<std::uint8_t>& Added() const { return added_; }
    // After a write-out: the file holds fileNodes nodes and nothing is held.
    void Clear(std::int32_t fileNodes);

private:
    bool Marked(std::int32_t n) const {
        const auto word = static_cast<std::size_t>(n) / 64;
        return word < marks_.size() && ((marks_[word] >> (static_cast<unsigned>(n) % 64)) & 1) != 0;
    }

    std::size_t nodeSize_;
    std::int32_t fileNodes_;
    std::vector<std::uint8_t> added_;
    std::vector<std::uint8_t> changed_;
    std::unordered_map<std::int32_t, std::size_t> slots_;  // node -> its place in changed_
    std::vector<std::uint64_t> marks_;  // one bit per file node held, for quick misses
};

}  // namespace store::index
