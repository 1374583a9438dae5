// The sorted items of an index build. An item is a key followed by two tie-break bytes
// (high, then low byte of the low 16 bits of the record number) and the record number;
// items are ordered by key and tie-break bytes, so equal keys come out in record order
// (below record 65536); items equal in both are ordered by record number, so that the
// result never depends on how the work is split among threads or work-file runs.
//
// Items are held in memory while the sort's memory for them (kSortBytesPerItem each
// beside their own bytes) fits in the memory limit, by default the index's memory budget
// (memory_budget.h); they stay where their keys were made and the sorted order is a list
// of their places. Beyond the limit, sorted runs are written to a work file in the current
// directory and merged into a sorted region of the same file, which is read back by
// position. The work file is the sort's own (a file without a name, or one under a unique
// name beginning with kSortWorkFileStem), so two builds in one folder never share it; it
// goes when the SortedItems is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "store/index/memory_budget.h"
#include "store/index/status.h"

namespace store::index {

inline constexpr const char* kSortWorkFileStem = "843~~567";

// Gives the key of record 1..count into *key; a failure ends the sort with its status.
using KeySupplier = std::function<Status(std::int32_t record, std::string* key)>;
// Gives the keys of all records 1..count at once: take(record, key) once for each record,
// from several threads at once; a failure ends the sort with its status.
using KeyTaker = std::function<void(std::int32_t record, std::string_view key)>;
using AllKeysSupplier = std::function<Status(const KeyTaker& take)>;

// Where a sort takes its keys: one record at a time, or all at once where that can be
// done (all may be empty; it is used when the items are sorted in memory).
struct KeySource {
    KeySource(KeySupplier eachKey, AllKeysSupplier allKeys = {}) : each(std::move(eachKey)), all(std::move(allKeys)) {}
    KeySupplier each;
    AllKeysSupplier all;
};

// An item's place in the in-memory sort: twelve of its key bytes as two big-endian
// numbers, and its index.
struct SortEntry {
    std::uint64_t high;
    std::uint32_t low;
    std::uint32_t index;
};

// The memory the in-memory sort takes for each item beside the item's own bytes: its
// SortEntry while it is sorted, its bucket while the items are shared out, its place in
// the sorted order and the start of its run of equal keys.
inline constexpr std::size_t kSortBytesPerItem = sizeof(SortEntry) + 1 + 2 * sizeof(std::uint32_t);

class SortedItems {
public:
    SortedItems() = default;
    SortedItems(const SortedItems&) = delete;
    SortedItems& operator=(const SortedItems&) = delete;

    // Collects and sorts the keys of records 1..count, each keyLength bytes long.
    // name is the index name used in messages. memoryBytes 0: the memory budget.
    Status Sort(std::int32_t count, std::size_t keyLength, const KeySource& keys, const std::string& name,
                std::size_t memoryBytes = 0);

    std::int32_t Count() const { return count_; }
    std::size_t KeyLength() const { return keyLength_; }
    bool UsedWorkFile() const { return workFile_.IsOpen(); }
    // Item at sorted position 1..Count(): its key bytes and record number.
    Status Get(std::int32_t position, std::string* key, std::int32_t* record);
    // When sorted in memory, the item at sorted position 1..Count() where it lies (its key
    // bytes, two tie-break bytes, its record number), for readers on several threads at
    // once; nullptr when the items are in the work file.
    const std::uint8_t* InMemory(std::int32_t position) const {
        return items_ ? items_.get() + order_[static_cast<std::size_t>(position - 1)] * ItemBytes() : nullptr;
    }
    // A hint that the item at sorted position 1..Count() is about to be read in memory.
    void Prefetch(std::int32_t position) const {
        if (items_) __builtin_prefetch(InMemory(position));
    }
    // (*runStart)[i - 1] for sorted position i (1..Count()): the first position whose key
    // (its keyLength bytes) equals position i's. The in-memory sort found them as it
    // sorted and hands them over here, once.
    Status RunStarts(BuildArray<std::int32_t>* runStart);

private:
    Status SortInMemory(const KeySource& keys);
    Status SortWithWorkFile(const KeySupplier& keys, std::size_t memoryBytes);
    Status MergeRuns(std::int32_t runItems);
    // runStart: where to put the start of each position's run of equal keys (nullptr: nowhere).
    // positions and runStart hold n each.
    Status MakeAndSort(std::int32_t first, std::size_t n, const KeySupplier& keys, std::uint8_t* items,
                       std::uint32_t* positions, std::int32_t* runStart = nullptr) const;
    Status TakeAllAndSort(const AllKeysSupplier& keys, std::uint8_t* items, std::uint32_t* positions,
                          std::int32_t* runStart) const;
    // Writes the run's items in sorted order at offset of the work file.
    Status WriteRun(const std::uint8_t* items, const std::vector<std::uint32_t>& order, std::int64_t offset);
    std::size_t ItemBytes() const { return keyLength_ + 2 + 4; }

    std::int32_t count_ = 0;
    std::size_t keyLength_ = 0;
    std::string name_;
    BuildArray<std::uint8_t> items_;  // all items in record order, when sorted in memory
    BuildArray<std::uint32_t> order_;  // the item at each sorted position, in memory
    BuildArray<std::int32_t> runStart_;  // in memory, until handed over: see RunStarts
    platform::File workFile_;
    std::int64_t sortedOffset_ = 0;  // where the merged items start in the work file
    std::vector<std::uint8_t> readBlock_;
    std::int64_t readBlockFirst_ = -1;  // position index of readBlock_'s first item
};

}  // namespace store::index
