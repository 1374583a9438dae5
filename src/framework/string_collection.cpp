#include "framework/string_collection.h"

#include <algorithm>
#include <vector>

// The texts live in sorted blocks of at most 2 * kBlock; a block that fills up is split
// in two. A Fenwick tree over the block sizes finds the block of the i-th text and the
// number of texts before a block in O(log blocks). Inserting moves at most one block's
// strings, so n unsorted inserts cost O(n (log n + kBlock)) instead of O(n^2).
struct TStringCollection::Impl {
    static constexpr std::size_t kBlock = 256;
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::size_t> tree;  // Fenwick tree of block sizes, 1-based
    std::size_t count = 0;

    void Rebuild() {
        tree.assign(blocks.size() + 1, 0);
        for (std::size_t i = 1; i <= blocks.size(); ++i) {
            tree[i] += blocks[i - 1].size();
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= blocks.size()) tree[parent] += tree[i];
        }
    }
    void AddToBlock(std::size_t block, long delta) {
        for (std::size_t i = block + 1; i < tree.size(); i += i & (~i + 1)) {
            tree[i] = static_cast<std::size_t>(static_cast<long>(tree[i]) + delta);
        }
    }
    // The number of texts in the blocks before `block`.
    std::size_t Before(std::size_t block) const {
        std::size_t sum = 0;
        for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += tree[i];
        return sum;
    }
    // The block that holds the text at index, and the index inside it.
    std::pair<std::size_t, std::size_t> Locate(std::size_t index) const {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < tree.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < tree.size() && tree[pos + step] <= index) {
                pos += step;
                index -= tree[pos];
            }
        }
        return {pos, index};
    }
    // The block where text belongs: the first whose last text is not less than it.
    std::size_t BlockFor(std::string_view text) const {
        const auto it = std::lower_bound(blocks.begin(), blocks.end(), text,
                                         [](const std::vector<std::string>& b, std::string_view t) { return b.back() < t; });
        return it == blocks.end() ? blocks.size() - 1 : static_cast<std::size_t>(it - blocks.begin());
    }
};

TStringCollection::TStringCollection() : impl_(std::make_unique<Impl>()) {}
TStringCollection::~TStringCollection() = default;
TStringCollection::TStringCollection(TStringCollection&&) noexcept = default;
TStringCollection& TStringCollection::operator=(TStringCollection&&) noexcept = default;

bool TStringCollection::Insert(std::string_view text) {
    Impl& m = *impl_;
    if (m.blocks.empty()) {
        m.blocks.emplace_back(1, std::string(text));
        m.count = 1;
        m.Rebuild();
        return true;
    }
    const std::size_t b = m.BlockFor(text);
    std::vector<std::string>& block = m.blocks[b];
    const auto at = std::lower_bound(block.begin(), block.end(), text);
    if (at != block.end() && *at == text) return false;
    block.emplace(at, text);
    ++m.count;
    if (block.size() >= 2 * Impl::kBlock) {
        std::vector<std::string> upper(std::make_move_iterator(block.begin() + Impl::kBlock),
                                       std::make_move_iterator(block.end()));
        block.resize(Impl::kBlock);
        m.blocks.insert(m.blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
        m.Rebuild();
    } else {
        m.AddToBlock(b, 1);
    }
    return true;
}

std::size_t TStringCollection::Count() const { return impl_->count; }

void TStringCollection::ForEach(const std::function<void(const std::string&)>& visit) const {
    for (const std::vector<std::string>& block : impl_->blocks) {
        for (const std::string& text : block) visit(text);
    }
}

const std::string& TStringCollection::At(std::size_t index) const {
    const auto [block, inside] = impl_->Locate(index);
    return impl_->blocks[block][inside];
}

bool TStringCollection::Search(std::string_view text, std::size_t* index) const {
    const Impl& m = *impl_;
    if (m.blocks.empty()) {
        if (index) *index = 0;
        return false;
    }
    const std::size_t b = m.BlockFor(text);
    const std::vector<std::string>& block = m.blocks[b];
    const auto at = std::lower_bound(block.begin(), block.end(), text);
    if (index) *index = m.Before(b) + static_cast<std::size_t>(at - block.begin());
    return at != block.end() && *at == text;
}

void TStringCollection::AtRemove(std::size_t index) {
    Impl& m = *impl_;
    if (index >= m.count) return;
    const auto [b, inside] = m.Locate(index);
    std::vector<std::string>& block = m.blocks[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(inside));
    --m.count;
    if (block.empty()) {
        m.blocks.erase(m.blocks.begin() + static_cast<std::ptrdiff_t>(b));
        m.Rebuild();
    } else {
        m.AddToBlock(b, -1);
    }
}

void TStringCollection::Clear() {
    impl_->blocks.clear();
    impl_->tree.clear();
    impl_->count = 0;
}
