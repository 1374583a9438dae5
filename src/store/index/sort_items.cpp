#include "store/index/sort_items.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>
#include <thread>
#include <vector>

#include "platform/parallel_read.h"
#include "platform/system.h"
#include "platform/worker_threads.h"
#include "store/index/memory_budget.h"
#include "store/index/node_format.h"

namespace store::index {

namespace {

constexpr std::size_t kBlockItems = 4096;  // items per read block of the work file

constexpr std::size_t kSliceItems = 65536;  // below this a slice is not worth a thread
constexpr std::size_t kMaxSlices = 8;
constexpr std::size_t kSamplesPerPart = 64;  // entries of each slice sampled for each part's bounds

std::size_t SliceCount(std::size_t n) {
    return std::min<std::size_t>({kMaxSlices, platform::PassThreads(), std::max<std::size_t>(1, n / kSliceItems)});
}

// Big-endian first eight bytes of an item: compares like the bytes themselves.
std::uint64_t Prefix(const std::uint8_t* p, std::size_t n) {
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

// The sorted order of n items: each item gets an entry once its bytes are filled (Place);
// the slices of the entries are sorted on worker threads (SortSlice) and then merged
// pairwise, the merges of a round again side by side.
class SliceSort {
    struct Less {
        const SliceSort* sort;
        bool operator()(const SortEntry& a, const SortEntry& b) const { return sort->Before(a, b); }
    };

public:
    SliceSort(const std::uint8_t* items, std::size_t n, std::size_t itemBytes, std::size_t compared)
        : items_(items), itemBytes_(itemBytes), compared_(compared), order_(std::make_unique_for_overwrite<SortEntry[]>(n)) {
        const std::size_t slices = SliceCount(n);
        for (std::size_t i = 0; i <= slices; ++i) bounds_.push_back(n * i / slices);
    }

    std::size_t Slices() const { return bounds_.size() - 1; }
    std::size_t SliceBegin(std::size_t slice) const { return bounds_[slice]; }
    std::size_t SliceEnd(std::size_t slice) const { return bounds_[slice + 1]; }

    void Place(std::size_t i) {
        const std::uint8_t* item = items_ + i * itemBytes_;
        order_[i] = {Prefix(item, compared_), compared_ > 8 ? Prefix(item + 8, compared_ - 8) : 0,
                     static_cast<std::uint32_t>(i)};
    }
    void SortSlice(std::size_t slice) { std::sort(At(slice), At(slice + 1), Less{this}); }
    // Merges the sorted slices and gives the item at each sorted position and, when asked
    // for, whether each position's key (keyLength bytes, without the tie-break bytes)
    // equals the one before. The merge runs on one thread a slice: the output is cut into
    // as many parts at entries taken from an even sample of every slice, and each part
    // merges its stretch of every slice.
    void Finish(std::vector<std::uint32_t>* positions, std::vector<std::uint8_t>* sameKey = nullptr,
                std::size_t keyLength = 0) {
        const std::size_t n = bounds_.back();
        positions->resize(n);
        if (sameKey) sameKey->assign(n, 0);
        const std::size_t parts = Slices();
        std::vector<SortEntry> sample;
        for (std::size_t slice = 0; slice < Slices(); ++slice) {
            const std::size_t length = SliceEnd(slice) - SliceBegin(slice);
            for (std::size_t i = 0; i < kSamplesPerPart * parts && length > 0; ++i) {
                sample.push_back(order_[SliceBegin(slice) + i * length / (kSamplesPerPart * parts)]);
            }
        }
        std::sort(sample.begin(), sample.end(), Less{this});
        // cuts[k][slice]: where part k begins in the slice; part k ends where k + 1 begins.
        std::vector<std::vector<std::size_t>> cuts(parts + 1);
        for (std::size_t k = 0; k <= parts; ++k) {
            for (std::size_t slice = 0; slice < Slices(); ++slice) {
                std::size_t cut = k == 0 ? SliceBegin(slice) : SliceEnd(slice);
                if (k > 0 && k < parts && !sample.empty()) {
                    cut = static_cast<std::size_t>(
                        std::lower_bound(At(slice), At(slice + 1), sample[k * sample.size() / parts], Less{this}) -
                        order_.get());
                }
                cuts[k].push_back(cut);
            }
        }
        std::vector<std::jthread> workers;
        for (std::size_t k = 0; k < parts; ++k) {
            platform::StartOrRun(workers, [&, k] { MergePart(cuts[k], cuts[k + 1], positions, sameKey, keyLength); });
        }
    }

private:
    SortEntry* At(std::size_t slice) { return order_.get() + bounds_[slice]; }
    bool Before(const SortEntry& a, const SortEntry& b) const {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        if (compared_ > 16) {
            if (const int order = std::memcmp(items_ + a.index * itemBytes_ + 16, items_ + b.index * itemBytes_ + 16,
                                              compared_ - 16)) {
                return order < 0;
            }
        }
        return a.index < b.index;  // equal items stay in record order, however the work is split
    }

    // Merges [heads[j], ends[j]) of every slice j into its place in the sorted output,
    // after every entry that lies before heads in the slices.
    void MergePart(std::vector<std::size_t> heads, const std::vector<std::size_t>& ends,
                   std::vector<std::uint32_t>* positions, std::vector<std::uint8_t>* sameKey,
                   std::size_t keyLength) const {
        std::size_t out = 0;
        const SortEntry* previous = nullptr;  // the entry before the part's first, in the whole order
        for (std::size_t j = 0; j < heads.size(); ++j) {
            out += heads[j] - SliceBegin(j);
            if (heads[j] > SliceBegin(j) && (!previous || Before(*previous, order_[heads[j] - 1])))
                previous = &order_[heads[j] - 1];
        }
        while (true) {
            const SortEntry* least = nullptr;
            std::size_t from = 0;
            for (std::size_t j = 0; j < heads.size(); ++j) {
                if (heads[j] < ends[j] && (!least || Before(order_[heads[j]], *least))) {
                    least = &order_[heads[j]];
                    from = j;
                }
            }
            if (!least) return;
            ++heads[from];
            (*positions)[out] = least->index;
            if (sameKey && previous) (*sameKey)[out] = SameKey(*previous, *least, keyLength);
            previous = least;
            ++out;
        }
    }

    bool SameKey(const SortEntry& a, const SortEntry& b, std::size_t keyLength) const {
        const std::uint8_t* itemA = items_ + a.index * itemBytes_;
        const std::uint8_t* itemB = items_ + b.index * itemBytes_;
        if (keyLength < 16) return std::memcmp(itemA, itemB, keyLength) == 0;
        return a.high == b.high && a.low == b.low && std::memcmp(itemA + 16, itemB + 16, keyLength - 16) == 0;
    }

    const std::uint8_t* items_;
    std::size_t itemBytes_;
    std::size_t compared_;
    std::unique_ptr<SortEntry[]> order_;
    std::vector<std::size_t> bounds_;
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

// Makes the items of records first..first+n-1 in items and finds their sorted order.
// The keys are made slice by slice on this thread (the table is not shared); each slice
// is sorted on a worker thread as soon as it is complete.
Status SortedItems::MakeAndSort(std::int32_t first, std::size_t n, const KeySupplier& keys, std::uint8_t* items,
                                std::vector<std::uint32_t>* positions, std::vector<std::uint8_t>* sameKey) const {
    SliceSort sort(items, n, ItemBytes(), keyLength_ + 2);
    {
        std::vector<std::jthread> workers;
        std::string key;
        for (std::size_t slice = 0; slice < sort.Slices(); ++slice) {
            for (std::size_t i = sort.SliceBegin(slice); i < sort.SliceEnd(slice); ++i) {
                const auto record = first + static_cast<std::int32_t>(i);
                if (Status s = keys(record, &key); !s.ok()) return s;
                FillItem(items + i * ItemBytes(), key, record);
                sort.Place(i);
            }
            platform::StartOrRun(workers, [&sort, slice] { sort.SortSlice(slice); });
        }
    }
    sort.Finish(positions, sameKey, keyLength_);
    return Ok();
}

// The same for the items of all records, their keys made all at once (on several threads),
// then the slices sorted side by side.
Status SortedItems::TakeAllAndSort(const AllKeysSupplier& keys, std::uint8_t* items,
                                   std::vector<std::uint32_t>* positions, std::vector<std::uint8_t>* sameKey) const {
    const auto n = static_cast<std::size_t>(count_);
    SliceSort sort(items, n, ItemBytes(), keyLength_ + 2);
    const Status taken = keys([&](std::int32_t record, std::string_view key) {
        const auto i = static_cast<std::size_t>(record - 1);
        FillItem(items + i * ItemBytes(), key, record);
        sort.Place(i);
    });
    if (!taken.ok()) return taken;
    {
        std::vector<std::jthread> workers;
        for (std::size_t slice = 0; slice < sort.Slices(); ++slice) {
            platform::StartOrRun(workers, [&sort, slice] { sort.SortSlice(slice); });
        }
    }
    sort.Finish(positions, sameKey, keyLength_);
    return Ok();
}

// The items stay where their keys put them; order_ gives them in sorted order.
Status SortedItems::SortInMemory(const KeySource& keys) {
    // The items are filled completely before they are read, so they are not zeroed first.
    items_ = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(count_) * ItemBytes());
    const Status s =
        keys.all ? TakeAllAndSort(keys.all, items_.get(), &order_, &sameKey_)
                 : MakeAndSort(1, static_cast<std::size_t>(count_), keys.each, items_.get(), &order_, &sameKey_);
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
        if (Status s = MakeAndSort(first, static_cast<std::size_t>(n), keys, run.data(), &order); !s.ok()) return s;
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

Status SortedItems::RunStarts(std::vector<std::int32_t>* runStart) {
    runStart->assign(static_cast<std::size_t>(count_) + 1, 1);
    std::string previous;
    std::string key;
    std::int32_t record = 0;
    for (std::int32_t i = 1; i <= count_; ++i) {
        bool same = false;
        if (items_) {
            same = sameKey_[static_cast<std::size_t>(i - 1)] != 0;
        } else {
            if (Status s = Get(i, &key, &record); !s.ok()) return s;
            same = i > 1 && key == previous;
            previous.swap(key);
        }
        (*runStart)[static_cast<std::size_t>(i)] = same ? (*runStart)[static_cast<std::size_t>(i - 1)] : i;
    }
    return Ok();
}

}  // namespace store::index
