#include "store/index/sort_items.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "platform/parallel_read.h"
#include "platform/system.h"
#include "platform/worker_threads.h"
#include "store/index/memory_budget.h"
#include "store/index/node_format.h"

namespace store::index {

namespace {

constexpr std::size_t kBlockItems = 4096;  // items per read block of the work file

constexpr std::size_t kThreadItems = 65536;  // below this a share of the items is not worth a thread
constexpr std::size_t kBucketsPerThread = 8;  // small buckets: each is sorted in a core's own cache
constexpr std::size_t kSamplesPerBucket = 64;  // items sampled for each bucket's bounds
constexpr std::size_t kEntryKeyBytes = 12;  // key bytes an entry holds at a time
constexpr std::size_t kPrefetchAhead = 16;  // entries whose items are asked for before they are read

// The threads that share out and sort n items.
std::size_t SortThreads(std::size_t n) {
    return std::min<std::size_t>(platform::PassThreads(), std::max<std::size_t>(1, n / kThreadItems));
}

// The n bytes at p (at most 8) as a big-endian number, padded with zero bytes to 8: such
// numbers compare like the bytes themselves.
std::uint64_t BigEndian(const std::uint8_t* p, std::size_t n) {
    if (n >= 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? p[i] : 0);
    return v;
}

void FillItem(std::uint8_t* item, std::string_view key, std::int32_t record) {
    std::memcpy(item, key.data(), key.size());
    const auto low = static_cast<std::uint16_t>(record);
    item[key.size()] = static_cast<std::uint8_t>(low >> 8);
    item[key.size() + 1] = static_cast<std::uint8_t>(low);
    PutInt32(item + key.size() + 2, record);
}

// The sorted order of n items in memory, found on several threads (a sample sort). The
// items are shared out among buckets at bounds taken from an even sample, so that every
// item of a bucket comes before every item of the next, and each bucket is sorted on a
// thread of its own. A bucket is sorted on entries that hold 12 key bytes of their item at
// a time: first on the key's first 12 bytes, then each run of entries equal there on the
// next 12, and so on through the key; a run equal in the whole key is sorted on its
// tie-break bytes. Items equal in all of these keep their index order (record order).
// The items are read once for each 12 bytes an entry needs, not at every comparison.
class ItemSorter {
    struct EntryLess {
        bool operator()(const SortEntry& a, const SortEntry& b) const {
            if (a.high != b.high) return a.high < b.high;
            if (a.low != b.low) return a.low < b.low;
            return a.index < b.index;
        }
    };

public:
    ItemSorter(const std::uint8_t* items, std::size_t n, std::size_t itemBytes, std::size_t keyLength)
        : items_(items), n_(n), itemBytes_(itemBytes), keyLength_(keyLength) {}

    // positions[p] (n of them): the index of the item at sorted position p + 1;
    // runStart[p], when asked for: the first sorted position (from 1) whose key equals
    // position p + 1's.
    void Sort(std::uint32_t* positions, std::int32_t* runStart) const {
        const BuildArray<SortEntry> entries(n_);  // filled before they are read
        const std::vector<std::size_t> bounds = ShareOut(entries.get());
        std::atomic<std::size_t> nextBucket{0};
        platform::OnThreads(SortThreads(n_), [&](std::size_t) {
            for (std::size_t b = nextBucket++; b + 1 < bounds.size(); b = nextBucket++) {
                SortBucket(entries.get(), bounds[b], bounds[b + 1], positions, runStart);
            }
        });
        if (runStart) JoinRunsAcrossBuckets(bounds, positions, runStart);
    }

private:
    const std::uint8_t* Item(std::uint32_t index) const { return items_ + static_cast<std::size_t>(index) * itemBytes_; }

    // The whole order of two items: their key and tie-break bytes, then their index.
    bool Before(std::uint32_t a, std::uint32_t b) const {
        const int order = std::memcmp(Item(a), Item(b), keyLength_ + 2);
        return order != 0 ? order < 0 : a < b;
    }
    bool SameKey(std::uint32_t a, std::uint32_t b) const { return std::memcmp(Item(a), Item(b), keyLength_) == 0; }

    // Puts an entry for every item into entries, loaded with the key's first bytes, bucket
    // after bucket, each bucket's in index order; gives where each bucket begins, and n
    // last. Each thread takes a stretch of the items, finds every item's bucket and counts
    // them, and then puts their entries in place.
    std::vector<std::size_t> ShareOut(SortEntry* entries) const {
        const std::size_t stretches = SortThreads(n_);
        const std::size_t buckets = stretches == 1 ? 1 : stretches * kBucketsPerThread;
        if (buckets == 1) {
            for (std::size_t i = 0; i < n_; ++i) entries[i] = EntryOf(static_cast<std::uint32_t>(i), 0);
            return {0, n_};
        }
        std::vector<std::uint32_t> sample;
        const std::size_t samples = kSamplesPerBucket * buckets;
        for (std::size_t i = 0; i < samples; ++i) sample.push_back(static_cast<std::uint32_t>(i * n_ / samples));
        std::sort(sample.begin(), sample.end(), [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
        std::vector<std::uint32_t> bounds;  // bucket b holds the items from bounds[b - 1] on, before bounds[b]
        bounds.reserve(buckets);
        for (std::size_t b = 1; b < buckets; ++b) bounds.push_back(sample[b * samples / buckets]);

        const auto stretchBegin = [this, stretches](std::size_t s) { return n_ * s / stretches; };
        std::vector<std::uint8_t> bucketOf(n_);
        // counts[s][b]: the items of bucket b in stretch s; then where stretch s puts its next one.
        std::vector<std::vector<std::size_t>> counts(stretches, std::vector<std::size_t>(buckets, 0));
        // The bounds' first eight bytes, so that most items pass them without a byte compare.
        const std::size_t prefixBytes = std::min<std::size_t>(8, keyLength_ + 2);
        std::vector<std::uint64_t> boundPrefix;
        boundPrefix.reserve(bounds.size());
        for (const std::uint32_t bound : bounds) boundPrefix.push_back(BigEndian(Item(bound), prefixBytes));
        platform::OnThreads(stretches, [&](std::size_t s) {
            for (std::size_t i = stretchBegin(s); i < stretchBegin(s + 1); ++i) {
                const std::uint64_t prefix = BigEndian(Item(static_cast<std::uint32_t>(i)), prefixBytes);
                std::size_t bucket = 0;  // the bounds at or before item i
                for (std::size_t step = std::bit_floor(bounds.size()); step > 0; step /= 2) {
                    const std::size_t next = bucket + step;
                    if (next <= bounds.size() &&
                        (boundPrefix[next - 1] != prefix ? boundPrefix[next - 1] < prefix
                                                         : !Before(static_cast<std::uint32_t>(i), bounds[next - 1]))) {
                        bucket = next;
                    }
                }
                bucketOf[i] = static_cast<std::uint8_t>(bucket);
                ++counts[s][bucket];
            }
        });
        std::vector<std::size_t> begins(buckets + 1, n_);
        std::size_t at = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            begins[b] = at;
            for (std::size_t s = 0; s < stretches; ++s) at += std::exchange(counts[s][b], at);
        }
        platform::OnThreads(stretches, [&](std::size_t s) {
            std::vector<std::size_t>& next = counts[s];
            for (std::size_t i = stretchBegin(s); i < stretchBegin(s + 1); ++i) {
                entries[next[bucketOf[i]]++] = EntryOf(static_cast<std::uint32_t>(i), 0);
            }
        });
        return begins;
    }

    // The entry of item index, loaded with its key bytes from offset on.
    SortEntry EntryOf(std::uint32_t index, std::size_t offset) const {
        const std::size_t n = std::min(kEntryKeyBytes, keyLength_ - offset);
        const std::uint8_t* bytes = Item(index) + offset;
        return {BigEndian(bytes, std::min<std::size_t>(n, 8)),
                n > 8 ? static_cast<std::uint32_t>(BigEndian(bytes + 8, n - 8) >> 32) : 0, index};
    }

    // Loads each entry of [first, last) with its item's key bytes from offset on.
    void Load(SortEntry* first, SortEntry* last, std::size_t offset) const {
        for (SortEntry* e = first; e != last; ++e) {
            if (last - e > static_cast<std::ptrdiff_t>(kPrefetchAhead)) {
                __builtin_prefetch(Item(e[kPrefetchAhead].index) + offset);
            }
            *e = EntryOf(e->index, offset);
        }
    }

    // Sorts [first, last), entries whose keys are equal before offset and which are loaded
    // from offset on; sameKeys(run, end) is told of every run of entries equal in the key.
    template <typename SameKeys>
    void SortRun(SortEntry* first, SortEntry* last, std::size_t offset, const SameKeys& sameKeys) const {
        std::sort(first, last, EntryLess{});
        for (SortEntry* run = first; run != last;) {
            SortEntry* end = run + 1;
            while (end != last && end->high == run->high && end->low == run->low) ++end;
            if (end - run > 1) {
                if (offset + kEntryKeyBytes < keyLength_) {
                    Load(run, end, offset + kEntryKeyBytes);
                    SortRun(run, end, offset + kEntryKeyBytes, sameKeys);
                } else {
                    sameKeys(run, end);
                    for (SortEntry* e = run; e != end; ++e) {
                        e->high = BigEndian(Item(e->index) + keyLength_, 2);
                        e->low = 0;
                    }
                    std::sort(run, end, EntryLess{});
                }
            }
            run = end;
        }
    }

    // Sorts the bucket's entries [begin, end), puts their items' indexes at those
    // positions and marks the bucket's runs of equal keys.
    void SortBucket(SortEntry* entries, std::size_t begin, std::size_t end, std::uint32_t* positions,
                    std::int32_t* runStart) const {
        if (runStart) {
            for (std::size_t i = begin; i < end; ++i) runStart[i] = static_cast<std::int32_t>(i + 1);
        }
        SortRun(entries + begin, entries + end, 0, [&](const SortEntry* run, const SortEntry* runEnd) {
            if (runStart == nullptr) return;
            const auto from = static_cast<std::size_t>(run - entries);
            const auto to = static_cast<std::size_t>(runEnd - entries);
            for (std::size_t i = from; i < to; ++i) runStart[i] = static_cast<std::int32_t>(from + 1);
        });
        for (std::size_t i = begin; i < end; ++i) positions[i] = entries[i].index;
    }

    // A run of equal keys that goes on from one bucket into the next starts where it
    // started in the earlier bucket.
    void JoinRunsAcrossBuckets(const std::vector<std::size_t>& begins, const std::uint32_t* positions,
                               std::int32_t* runStart) const {
        for (std::size_t b = 1; b + 1 < begins.size(); ++b) {
            const std::size_t first = begins[b];
            if (first == 0 || first == begins[b + 1] || !SameKey(positions[first - 1], positions[first])) continue;
            const std::int32_t own = runStart[first];
            for (std::size_t i = first; i < begins[b + 1] && runStart[i] == own; ++i) {
                runStart[i] = runStart[first - 1];
            }
        }
    }

    const std::uint8_t* items_;
    std::size_t n_;
    std::size_t itemBytes_;
    std::size_t keyLength_;
};

}  // namespace

Status SortedItems::Sort(std::int32_t count, std::size_t keyLength, const KeySource& keys,
                         const std::string& name, std::size_t memoryBytes) {
    count_ = count;
    keyLength_ = keyLength;
    name_ = name;
    if (memoryBytes == 0) memoryBytes = MemoryBudgetBytes();
    const std::size_t needed = static_cast<std::size_t>(count) * (ItemBytes() + kSortBytesPerItem);
    if (needed > memoryBytes) return SortWithWorkFile(keys.each, memoryBytes);
    return SortInMemory(keys);
}

// Makes the items of records first..first+n-1 in items (on this thread: the table is not
// shared) and finds their sorted order.
Status SortedItems::MakeAndSort(std::int32_t first, std::size_t n, const KeySupplier& keys, std::uint8_t* items,
                                std::uint32_t* positions, std::int32_t* runStart) const {
    std::string key;
    for (std::size_t i = 0; i < n; ++i) {
        const auto record = first + static_cast<std::int32_t>(i);
        if (Status s = keys(record, &key); !s.ok()) return s;
        FillItem(items + i * ItemBytes(), key, record);
    }
    ItemSorter(items, n, ItemBytes(), keyLength_).Sort(positions, runStart);
    return Ok();
}

// The same for the items of all records, their keys made all at once (on several threads).
Status SortedItems::TakeAllAndSort(const AllKeysSupplier& keys, std::uint8_t* items,
                                   std::uint32_t* positions, std::int32_t* runStart) const {
    const Status taken = keys([&](std::int32_t record, std::string_view key) {
        FillItem(items + static_cast<std::size_t>(record - 1) * ItemBytes(), key, record);
    });
    if (!taken.ok()) return taken;
    ItemSorter(items, static_cast<std::size_t>(count_), ItemBytes(), keyLength_).Sort(positions, runStart);
    return Ok();
}

// The items stay where their keys put them; order_ gives them in sorted order.
Status SortedItems::SortInMemory(const KeySource& keys) {
    // The items, their order and run starts are filled completely before they are read.
    const auto n = static_cast<std::size_t>(count_);
    items_ = BuildArray<std::uint8_t>(n * ItemBytes());
    order_ = BuildArray<std::uint32_t>(n);
    runStart_ = BuildArray<std::int32_t>(n);
    const Status s = keys.all ? TakeAllAndSort(keys.all, items_.get(), order_.get(), runStart_.get())
                              : MakeAndSort(1, n, keys.each, items_.get(), order_.get(), runStart_.get());
    if (!s.ok()) items_.reset();
    return s;
}

Status SortedItems::WriteRun(const std::uint8_t* items, const std::vector<std::uint32_t>& order, std::int64_t offset) {
    const std::size_t size = ItemBytes();
    std::vector<std::uint8_t> block;
    block.reserve(kBlockItems * size);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint8_t* item = items + order[i] * size;
        block.insert(block.end(), item, item + size);
        if (block.size() == kBlockItems * size || i + 1 == order.size()) {
            if (platform::DosCode rc = workFile_.WriteAt(offset, block.data(), block.size())) {
                return Fail(rc, "Write error - disk full.  [Index_On/MakeIndex]");
            }
            offset += static_cast<std::int64_t>(block.size());
            block.clear();
        }
    }
    return Ok();
}

Status SortedItems::SortWithWorkFile(const KeySupplier& keys, std::size_t memoryBytes) {
    if (platform::DosCode rc = workFile_.CreateWorkFile(platform::CurrentDirectory(), kSortWorkFileStem)) {
        return Fail(rc, "Failure sorting keys.  [Index_On/MakeIndex]");
    }
    const auto runItems = static_cast<std::int32_t>(std::max<std::size_t>(memoryBytes / ItemBytes(), 2));
    std::vector<std::uint8_t> run(static_cast<std::size_t>(runItems) * ItemBytes());
    std::vector<std::uint32_t> order;
    std::int64_t offset = 0;
    for (std::int32_t first = 1; first <= count_; first += runItems) {
        const std::int32_t n = std::min(runItems, count_ - first + 1);
        order.resize(static_cast<std::size_t>(n));
        if (Status s = MakeAndSort(first, order.size(), keys, run.data(), order.data()); !s.ok()) return s;
        if (Status s = WriteRun(run.data(), order, offset); !s.ok()) return s;
        offset += static_cast<std::int64_t>(static_cast<std::size_t>(n) * ItemBytes());
    }
    sortedOffset_ = offset;
    return MergeRuns(runItems);
}

// Merges the sorted runs into the region after them, reading each run in blocks.
Status SortedItems::MergeRuns(std::int32_t runItems) {
    const std::size_t size = ItemBytes();
    const std::size_t compared = keyLength_ + 2;
    struct Run {
        std::int64_t next;  // position index of the next unread item
        std::int64_t end;
        std::vector<std::uint8_t> block;
        std::size_t at = 0;
        std::size_t filled = 0;
    };
    std::vector<Run> runs;
    for (std::int64_t first = 0; first < count_; first += runItems) {
        runs.push_back({first, std::min<std::int64_t>(first + runItems, count_), {}, 0, 0});
    }
    auto refill = [&](Run& r) -> Status {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kBlockItems, r.end - r.next));
        r.block.resize(n * size);
        std::size_t got = 0;
        if (platform::DosCode rc = workFile_.ReadAt(r.next * static_cast<std::int64_t>(size), r.block.data(), n * size, &got)) {
            return Fail(rc, "Error reading sort page.  [Index_On/MakeIndex]");
        }
        if (got != n * size) {
            return Fail(store::table::kUnexpectedEnd, "Error reading sort page.  [Index_On/MakeIndex]");
        }
        r.next += static_cast<std::int64_t>(n);
        r.at = 0;
        r.filled = n;
        return Ok();
    };
    // Runs hold consecutive records, so among equal items the earlier run comes first.
    auto later = [&](std::size_t a, std::size_t b) {
        const int order =
            std::memcmp(runs[a].block.data() + runs[a].at * size, runs[b].block.data() + runs[b].at * size, compared);
        return order != 0 ? order > 0 : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (Status s = refill(runs[i]); !s.ok()) return s;
        heap.push(i);
    }
    std::vector<std::uint8_t> out;
    out.reserve(kBlockItems * size);
    std::int64_t written = sortedOffset_;
    auto flush = [&]() -> Status {
        if (platform::DosCode rc = workFile_.WriteAt(written, out.data(), out.size())) {
            return Fail(rc, "Write error - disk full.  [Index_On/MakeIndex]");
        }
        written += static_cast<std::int64_t>(out.size());
        out.clear();
        return Ok();
    };
    while (!heap.empty()) {
        const std::size_t i = heap.top();
        heap.pop();
        Run& r = runs[i];
        const std::uint8_t* item = r.block.data() + r.at * size;
        out.insert(out.end(), item, item + size);
        if (out.size() >= kBlockItems * size) {
            if (Status s = flush(); !s.ok()) return s;
        }
        if (++r.at == r.filled) {
            if (r.next == r.end) continue;
            if (Status s = refill(r); !s.ok()) return s;
        }
        heap.push(i);
    }
    return flush();
}

Status SortedItems::Get(std::int32_t position, std::string* key, std::int32_t* record) {
    if (position < 1) {
        return Fail(store::table::kInternalError, "Sequence Number less than 0 [MakeIndex/IndexOn]");
    }
    if (position > count_) {
        return Fail(store::table::kInternalError, "Sequence Number greater than Max [MakeIndex/IndexOn]");
    }
    const std::size_t size = ItemBytes();
    const std::uint8_t* item = InMemory(position);
    if (item == nullptr) {
        const std::int64_t index = position - 1;
        const std::int64_t first = index - index % static_cast<std::int64_t>(kBlockItems);
        if (first != readBlockFirst_) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kBlockItems, count_ - first));
            readBlock_.resize(n * size);
            std::size_t got = 0;
            if (platform::DosCode rc = workFile_.ReadAt(sortedOffset_ + first * static_cast<std::int64_t>(size),
                                                        readBlock_.data(), n * size, &got)) {
                return Fail(rc, "Error reading sort page.  [Index_On/MakeIndex]");
            }
            if (got != n * size) {
                return Fail(store::table::kUnexpectedEnd, "Error reading sort page.  [Index_On/MakeIndex]");
            }
            readBlockFirst_ = first;
        }
        item = readBlock_.data() + static_cast<std::size_t>(index - first) * size;
    }
    key->assign(reinterpret_cast<const char*>(item), keyLength_);
    *record = GetInt32(item + keyLength_ + 2);
    return Ok();
}

Status SortedItems::RunStarts(BuildArray<std::int32_t>* runStart) {
    if (items_) {
        *runStart = std::move(runStart_);
        return Ok();
    }
    *runStart = BuildArray<std::int32_t>(static_cast<std::size_t>(count_));
    std::string previous;
    std::string key;
    std::int32_t record = 0;
    for (std::int32_t i = 1; i <= count_; ++i) {
        if (Status s = Get(i, &key, &record); !s.ok()) return s;
        const auto at = static_cast<std::size_t>(i - 1);
        (*runStart)[at] = i > 1 && key == previous ? (*runStart)[at - 1] : i;
        previous.swap(key);
    }
    return Ok();
}

}  // namespace store::index
