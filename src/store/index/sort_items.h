// The sorted items of an index build. An item is a key followed by two tie-break bytes
// (high, then low byte of the low 16 bits of the record number) and the record number;
// items are ordered by key and tie-break bytes, so equal keys come out in record order
// (below record 65536); items equal in both are ordered by record number, so that the
// result never depends on how the work is split among threads or work-file runs.
//
// Items are held in memory while they fit in the memory limit; beyond it, sorted runs are
// written to a work file in the current directory and merged into a sorted region of the
// same file, which is read back by position. The work file is the sort's own (a file
// without a name, or one under a unique name beginning with kSortWorkFileStem), so two
// builds in one folder never share it; it goes when the SortedItems is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "store/index/status.h"

namespace store::index {

// Memory the sort may take for its items before it moves them to the work file: room for
// well over 10^6 items of the program's 56-byte keys.
inline constexpr std::size_t kSortMemoryBytes = std::size_t{192} << 20;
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

// An item's place in the sort: its first 16 compared bytes as two big-endian numbers.
struct SortEntry {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index;
};

class SortedItems {
public:
    SortedItems() = default;
    SortedItems(const SortedItems&) = delete;
    SortedItems& operator=(const SortedItems&) = delete;

    // Collects and sorts the keys of records 1..count, each keyLength bytes long.
    // name is the index name used in messages.
    Status Sort(std::int32_t count, std::size_t keyLength, const KeySource& keys, const std::string& name,
                std::size_t memoryBytes = kSortMemoryBytes);

    std::int32_t Count() const { return count_; }
    bool UsedWorkFile() const { return workFile_.IsOpen(); }
    // Item at sorted position 1..Count(): its key bytes and record number.
    Status Get(std::int32_t position, std::string* key, std::int32_t* record);

private:
    // roomForCopy: the memory allows a second array of items, so the sorted order is
    // copied out rather than made in place.
    Status SortInMemory(const KeySource& keys, bool roomForCopy);
    Status SortWithWorkFile(const KeySupplier& keys, std::size_t memoryBytes);
    Status MergeRuns(std::int32_t runItems);
    Status MakeAndSort(std::int32_t first, std::size_t n, const KeySupplier& keys, std::uint8_t* items,
                       std::vector<std::uint32_t>* positions) const;
    Status TakeAllAndSort(const AllKeysSupplier& keys, std::uint8_t* items, std::vector<std::uint32_t>* positions) const;
    // Moves the items into sorted order in place; (*order)[i] names the item that belongs
    // at i. The order is used up.
    void PermuteItems(std::uint8_t* items, std::vector<std::uint32_t>* order) const;
    std::unique_ptr<std::uint8_t[]> GatherItems(const std::uint8_t* items, const std::vector<std::uint32_t>& order) const;
    std::size_t ItemBytes() const { return keyLength_ + 2 + 4; }

    std::int32_t count_ = 0;
    std::size_t keyLength_ = 0;
    std::string name_;
    std::unique_ptr<std::uint8_t[]> items_;  // all items, sorted, when sorted in memory
    platform::File workFile_;
    std::int64_t sortedOffset_ = 0;  // where the merged items start in the work file
    std::vector<std::uint8_t> readBlock_;
    std::int64_t readBlockFirst_ = -1;  // position index of readBlock_'s first item
};

}  // namespace store::index
