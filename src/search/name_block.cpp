#include "search/name_block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <thread>
#include <vector>

#include "platform/blanks.h"
#include "platform/parallel_read.h"
#include "platform/worker_threads.h"

namespace search {
namespace {

// A group smaller than the 256 buckets of a radix pass is sorted faster by comparison.
constexpr std::size_t kSmallGroup = 256;
constexpr std::size_t kThreadedEntries = 65536;  // below this a thread costs more than it saves

std::uint64_t BigEndian(const char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

}  // namespace

NameBlock::NameBlock(std::size_t width, std::size_t expected) {
    entries_.reserve(expected);
    text_.reserve(expected * width);  // only the bytes written become resident
}

void NameBlock::Add(std::string_view stored) {
    const std::string_view name = platform::TrimBlanksRight(stored);
    Entry& entry = entries_.emplace_back();
    entry.place = text_.size() << kLengthBits | name.size();
    text_ += name;
    if (stored.size() >= kHeadBytes) {  // the field's own trailing blanks are the padding
        for (std::size_t w = 0; w < kHeadWords; ++w) entry.head[w] = BigEndian(stored.data() + 8 * w);
    } else {
        LoadHead(&entry, 0);
    }
}

void NameBlock::Append(const NameBlock& other) {
    const std::uint64_t shift = std::uint64_t{text_.size()} << kLengthBits;
    for (const Entry& entry : other.entries_) entries_.push_back({entry.head, entry.place + shift});
    text_ += other.text_;
}

std::string_view NameBlock::Text(const Entry& e) const {
    return std::string_view(text_).substr(e.place >> kLengthBits, e.place & ((1u << kLengthBits) - 1));
}

void NameBlock::LoadHead(Entry* e, std::size_t from) const {
    const std::string_view name = Text(*e);
    std::array<char, kHeadBytes> head;
    head.fill(' ');
    if (from < name.size()) name.copy(head.data(), kHeadBytes, from);
    for (std::size_t w = 0; w < kHeadWords; ++w) e->head[w] = BigEndian(head.data() + 8 * w);
}

void NameBlock::Sort() {
    const std::size_t threads = platform::PassThreads();
    SortFrom(entries_, 0, entries_.size() >= kThreadedEntries ? threads : 1);
}

// Sorts entries that agree on their first `from` bytes, their heads holding the next
// kHeadBytes. A group that shares its whole head loads the bytes after it into it (every
// name ends within 255 bytes, so this stops). A small group is sorted by its heads, then
// each run of equal heads on its own; a larger one goes in place into 256 buckets by the
// first head byte its entries do not all share, each bucket then on its own. With threads
// above 1 the buckets are sorted side by side, in that many runs of neighbouring buckets
// of about equal size.
void NameBlock::SortFrom(std::span<Entry> entries, std::size_t from, std::size_t threads) {
    while (entries.size() > 1) {
        std::array<std::uint64_t, kHeadWords> differ{};
        for (const Entry& e : entries) {
            for (std::size_t w = 0; w < kHeadWords; ++w) differ[w] |= e.head[w] ^ entries.front().head[w];
        }
        const auto word = std::find_if(differ.begin(), differ.end(), [](std::uint64_t bits) { return bits != 0; });
        if (word == differ.end()) {
            from += kHeadBytes;
            if (from >= 1u << kLengthBits) return;  // equal names
            for (Entry& e : entries) LoadHead(&e, from);
            continue;
        }
        if (entries.size() < kSmallGroup) {
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.head < b.head; });
            for (auto run = entries.begin(); run != entries.end();) {
                const auto end =
                    std::find_if(run, entries.end(), [&run](const Entry& e) { return e.head != run->head; });
                SortFrom({run, end}, from);
                run = end;
            }
            return;
        }
        const auto w = static_cast<std::size_t>(word - differ.begin());
        const int shift = 56 - std::countl_zero(*word) / 8 * 8;
        const auto byteAt = [w, shift](const Entry& e) { return static_cast<std::uint8_t>(e.head[w] >> shift); };
        std::array<std::size_t, 257> starts{};
        for (const Entry& e : entries) ++starts[byteAt(e) + 1u];
        for (std::size_t b = 0; b < 256; ++b) starts[b + 1] += starts[b];
        std::array<std::size_t, 256> next;
        std::copy(starts.begin(), starts.end() - 1, next.begin());
        for (std::size_t b = 0; b < 256; ++b) {
            while (next[b] < starts[b + 1]) {
                const std::uint8_t c = byteAt(entries[next[b]]);
                if (c == b) {
                    ++next[b];
                } else {
                    std::swap(entries[next[b]], entries[next[c]++]);
                }
            }
        }
        const auto sortBuckets = [this, entries, from, &starts](std::size_t first, std::size_t end) {
            for (std::size_t b = first; b < end; ++b) SortFrom(entries.subspan(starts[b], starts[b + 1] - starts[b]), from);
        };
        if (threads <= 1) {
            sortBuckets(0, 256);
            return;
        }
        std::vector<std::jthread> workers;  // joined when they leave this scope
        for (std::size_t first = 0, b = 0; b < 256; ++b) {
            if (b == 255 || starts[b + 1] - starts[first] >= entries.size() / threads) {
                platform::StartOrRun(workers, [&sortBuckets, first, end = b + 1] { sortBuckets(first, end); });
                first = b + 1;
            }
        }
        return;
    }
}

std::string_view NameBlock::Name(std::size_t i) const { return Text(entries_[i]); }

}  // namespace search
