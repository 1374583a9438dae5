/*
 * Stores several numbered history lists in a single string: a marker byte, then variable-length
 * entries with the newest first. ForEach is the one walker over that string, and adding, listing,
 * counting and lookup are built on it. Because the order is by age across all lists, making room
 * simply means cutting entries off the end. The functions at the bottom hold one shared block,
 * created on first use.
 */
#include "framework/history_block.h"

#include <memory>

namespace {
constexpr std::size_t kEntryHeader = 3;  // 0, list number, length
constexpr std::size_t kMaxText = 255;
}  // namespace

THistoryBlock::THistoryBlock(std::size_t size) : size_(size), bytes_(1, '\0') {}

// Calls visit(offset, list, text) for every entry, newest first; stops when it returns false.
template <class Visit>
void THistoryBlock::ForEach(Visit visit) const {
    // Position 0 is the marker. Each step skips header and text, so "ab" takes 5 bytes. The text
    // passed to visit points into bytes_, so a visitor that changes bytes_ must return false.
    std::size_t pos = 1;
    while (pos + kEntryHeader <= bytes_.size()) {
        const auto list = static_cast<std::uint8_t>(bytes_[pos + 1]);
        const auto len = static_cast<std::uint8_t>(bytes_[pos + 2]);
        if (!visit(pos, list, std::string_view(bytes_).substr(pos + kEntryHeader, len))) return;
        pos += kEntryHeader + len;
    }
}

void THistoryBlock::Add(std::uint8_t list, std::string_view text) {
    if (list == 0 || text.empty()) return;
    text = text.substr(0, kMaxText);
    ForEach([&](std::size_t pos, std::uint8_t l, std::string_view t) {
        if (l != list || t != text) return true;
        bytes_.erase(pos, kEntryHeader + t.size());
        return false;
    });
    const std::size_t cost = kEntryHeader + text.size();
    if (1 + cost > size_ - 1) return;  // could never fit
    // Drop the oldest entries (at the end) until the new one fits below the block size.
    while (bytes_.size() + cost > size_ - 1) {
        std::size_t last = 1;
        ForEach([&](std::size_t pos, std::uint8_t, std::string_view) {
            last = pos;
            return true;
        });
        bytes_.resize(last);
    }
    std::string entry;
    entry += '\0';
    entry += static_cast<char>(list);
    entry += static_cast<char>(text.size());
    entry += text;
    bytes_.insert(1, entry);
}

std::vector<std::string> THistoryBlock::Entries(std::uint8_t list) const {
    std::vector<std::string> out;
    ForEach([&](std::size_t, std::uint8_t l, std::string_view t) {
        if (l == list) out.emplace_back(t);
        return true;
    });
    return out;
}

std::size_t THistoryBlock::Count(std::uint8_t list) const {
    std::size_t n = 0;
    ForEach([&](std::size_t, std::uint8_t l, std::string_view) {
        n += l == list;
        return true;
    });
    return n;
}

std::string THistoryBlock::Entry(std::uint8_t list, std::size_t index) const {
    std::string found;
    ForEach([&](std::size_t, std::uint8_t l, std::string_view t) {
        if (l != list) return true;
        // Counts down over the entries of this list only. An empty result is unambiguous, since
        // neither Add nor Load lets an empty text in.
        if (index-- == 0) {
            found = t;
            return false;
        }
        return true;
    });
    return found;
}

void THistoryBlock::Clear() { bytes_.assign(1, '\0'); }

std::string THistoryBlock::Image() const {
    const std::size_t n = bytes_.size();
    std::string out;
    // Low byte first: 300 used bytes are written as 44, 1. The count has 16 bits, so it can
    // describe at most 65535 bytes.
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    return out + bytes_;
}

THistoryStatus THistoryBlock::Load(std::string_view image) {
    // Clearing first means that each early return leaves just the marker.
    Clear();
    if (image.size() < 2) return THistoryStatus::Truncated;
    const std::size_t n = static_cast<std::uint8_t>(image[0]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(image[1])) << 8);
    if (n > size_ - 1) return THistoryStatus::TooLarge;
    // Bytes beyond the announced count are accepted and ignored.
    if (image.size() - 2 < n) return THistoryStatus::Truncated;
    if (n == 0) return THistoryStatus::Ok;  // nothing stored, not even the marker
    const std::string_view block = image.substr(2, n);
    if (block[0] != '\0') return THistoryStatus::Damaged;
    std::size_t pos = 1;
    while (pos < block.size()) {
        if (pos + kEntryHeader > block.size()) return THistoryStatus::Damaged;
        const auto len = static_cast<std::uint8_t>(block[pos + 2]);
        // The entry must end within the block: at position 1 with length 2 it ends at 6, so a
        // block of 6 bytes passes.
        if (block[pos] != '\0' || block[pos + 1] == '\0' || len == 0 || pos + kEntryHeader + len > block.size()) {
            return THistoryStatus::Damaged;
        }
        pos += kEntryHeader + len;
    }
    bytes_.assign(block);
    return THistoryStatus::Ok;
}

namespace {
std::size_t& ChosenSize() {
    static std::size_t size = THistoryBlock::kDefaultSize;
    return size;
}
std::unique_ptr<THistoryBlock>& Block() {
    static std::unique_ptr<THistoryBlock> block;
    return block;
}
}  // namespace

void SetHistorySize(std::size_t size) {
    ChosenSize() = size;
    // Changing the size of an existing block replaces it with an empty one, which loses its
    // entries and invalidates references obtained from HistoryBlock.
    if (Block() && Block()->Size() != size) Block() = std::make_unique<THistoryBlock>(size);
}

THistoryBlock& HistoryBlock() {
    if (!Block()) Block() = std::make_unique<THistoryBlock>(ChosenSize());
    return *Block();
}
