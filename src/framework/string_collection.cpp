#include "framework/string_collection.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The texts of one block in order, one after another in one buffer; ends_[i] is where
// text i ends.
class TextBlock {
public:
    std::size_t Size() const { return ends_.size(); }
    std::string_view Text(std::size_t i) const {
        const std::size_t start = Start(i);
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }
    std::string_view Last() const { return Text(Size() - 1); }
    // The first place whose text is not below text.
    std::size_t LowerBound(std::string_view text) const {
        std::size_t low = 0;
        std::size_t high = Size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (Text(mid) < text) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low;
    }
    void Append(std::string_view text) {
        bytes_ += text;
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }
    void InsertAt(std::size_t i, std::string_view text) {
        const std::size_t start = Start(i);
        bytes_.insert(start, text);
        ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(i), static_cast<std::uint32_t>(start));
        for (std::size_t j = i; j < Size(); ++j) ends_[j] += static_cast<std::uint32_t>(text.size());
    }
    void EraseAt(std::size_t i) {
        const std::size_t start = Start(i);
        const std::uint32_t length = ends_[i] - static_cast<std::uint32_t>(start);
        bytes_.erase(start, length);
        ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t j = i; j < Size(); ++j) ends_[j] -= length;
    }
    // Moves the texts from place `from` on into a block of their own.
    TextBlock SplitOff(std::size_t from) {
        TextBlock upper;
        const std::size_t start = Start(from);
        upper.bytes_.assign(bytes_, start);
        for (std::size_t j = from; j < Size(); ++j) upper.ends_.push_back(ends_[j] - static_cast<std::uint32_t>(start));
        bytes_.resize(start);
        ends_.resize(from);
        return upper;
    }
    void Reserve(std::size_t bytes, std::size_t texts) {
        bytes_.reserve(bytes);
        ends_.reserve(texts);
    }
    // Gives back the room kept for texts to come.
    void Compact() {
        bytes_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

private:
    std::size_t Start(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace

// The texts live in sorted blocks of at most 2 * kBlock; a block that fills up is split
// in two, and a batch appended in order fills blocks of kBlock. A Fenwick tree over the
// block sizes finds the block of the i-th text and the number of texts before a block in
// O(log blocks). Inserting moves at most one block's bytes, so n unsorted inserts cost
// O(n (log n + kBlock)) instead of O(n^2).
struct TStringCollection::Impl {
    static constexpr std::size_t kBlock = 256;
    std::vector<TextBlock> blocks;
    std::vector<std::size_t> tree;  // Fenwick tree of block sizes, 1-based
    std::size_t count = 0;

    void Rebuild() {
        tree.assign(blocks.size() + 1, 0);
        for (std::size_t i = 1; i <= blocks.size(); ++i) {
            tree[i] += blocks[i - 1].Size();
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= blocks.size()) tree[parent] += tree[i];
        }
    }
    // Extends the tree over blocks added at the end since it last covered them all: each new
    // node sums its own block and the nodes below it, so a batch appended costs O(its blocks
    // * log blocks), not a walk over every block.
    void ExtendOverNewBlocks() {
        if (tree.empty()) tree.push_back(0);
        for (std::size_t i = tree.size(); i <= blocks.size(); ++i) {
            std::size_t sum = blocks[i - 1].Size();
            const std::size_t covered = i & (~i + 1);
            for (std::size_t k = i - 1; k > i - covered; k -= k & (~k + 1)) sum += tree[k];
            tree.push_back(sum);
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
                                         [](const TextBlock& b, std::string_view t) { return b.Last() < t; });
        return it == blocks.end() ? blocks.size() - 1 : static_cast<std::size_t>(it - blocks.begin());
    }
};

TStringCollection::TStringCollection() : impl_(std::make_unique<Impl>()) {}
TStringCollection::~TStringCollection() = default;
TStringCollection::TStringCollection(const TStringCollection& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
TStringCollection& TStringCollection::operator=(const TStringCollection& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}
TStringCollection::TStringCollection(TStringCollection&&) noexcept = default;
TStringCollection& TStringCollection::operator=(TStringCollection&&) noexcept = default;

bool TStringCollection::Insert(std::string_view text) {
    Impl& m = *impl_;
    if (m.blocks.empty()) {
        m.blocks.emplace_back().Append(text);
        m.count = 1;
        m.Rebuild();
        return true;
    }
    const std::size_t b = m.BlockFor(text);
    TextBlock& block = m.blocks[b];
    const std::size_t at = block.LowerBound(text);
    if (at < block.Size() && block.Text(at) == text) return false;
    block.InsertAt(at, text);
    ++m.count;
    if (block.Size() >= 2 * Impl::kBlock) {
        TextBlock upper = block.SplitOff(Impl::kBlock);
        m.blocks.insert(m.blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
        m.Rebuild();
    } else {
        m.AddToBlock(b, 1);
    }
    return true;
}

bool TStringCollection::AppendInOrder(std::span<const std::string_view> texts) {
    Impl& m = *impl_;
    std::string_view previous = m.count != 0 ? m.blocks.back().Last() : std::string_view();
    std::size_t bytes = 0;
    for (std::string_view text : texts) {
        if (text < previous) return false;
        previous = text;
        bytes += text.size();
    }
    // Room in each new block for kBlock texts of the batch's mean length and a little more.
    const std::size_t blockBytes = Impl::kBlock * (bytes / std::max<std::size_t>(texts.size(), 1) + 1);
    const std::size_t lastBlock = m.blocks.size();  // 0 when there was none, else its number + 1
    const std::size_t lastSize = m.blocks.empty() ? 0 : m.blocks.back().Size();
    for (std::string_view text : texts) {
        if (m.count != 0 && text == m.blocks.back().Last()) continue;
        if (m.blocks.empty() || m.blocks.back().Size() >= Impl::kBlock) {
            if (!m.blocks.empty()) m.blocks.back().Compact();
            m.blocks.emplace_back().Reserve(blockBytes, Impl::kBlock);
        }
        m.blocks.back().Append(text);
        ++m.count;
    }
    if (lastBlock != 0) {
        m.AddToBlock(lastBlock - 1, static_cast<long>(m.blocks[lastBlock - 1].Size() - lastSize));
    }
    m.ExtendOverNewBlocks();
    return true;
}

std::size_t TStringCollection::Count() const { return impl_->count; }

void TStringCollection::ForEach(const std::function<void(const std::string&)>& visit) const {
    std::string text;
    for (const TextBlock& block : impl_->blocks) {
        for (std::size_t i = 0; i < block.Size(); ++i) {
            text.assign(block.Text(i));
            visit(text);
        }
    }
}

std::string TStringCollection::At(std::size_t index) const {
    const auto [block, inside] = impl_->Locate(index);
    return std::string(impl_->blocks[block].Text(inside));
}

bool TStringCollection::Search(std::string_view text, std::size_t* index) const {
    const Impl& m = *impl_;
    if (m.blocks.empty()) {
        if (index) *index = 0;
        return false;
    }
    const std::size_t b = m.BlockFor(text);
    const TextBlock& block = m.blocks[b];
    const std::size_t at = block.LowerBound(text);
    if (index) *index = m.Before(b) + at;
    return at < block.Size() && block.Text(at) == text;
}

void TStringCollection::AtRemove(std::size_t index) {
    Impl& m = *impl_;
    if (index >= m.count) return;
    const auto [b, inside] = m.Locate(index);
    TextBlock& block = m.blocks[b];
    block.EraseAt(inside);
    --m.count;
    if (block.Size() == 0) {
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
