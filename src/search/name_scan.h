// The scans behind the text searches and Show All Names, over the open data file in the
// selected work area, without any screen. Each scan hands every name it finds (the plant
// name field at full width, as stored) to addName, shows its running count through
// showCount when there is one, and asks lowMemory before each name: true stops the scan
// with LowMemory, the names given so far stay given.
//   AddNamesWithPrefix: the records whose upper-cased name begins with the upper-cased key
//     (not trimmed: trailing blanks must match blanks), found through the index and
//     walked in key order until the first name without the prefix.
//   AddNamesEqualTo: the records whose name is the given name as a whole, both trimmed,
//     in any case: FIND of the upper-cased trimmed name, and of what it finds only the
//     names equal to it. A name that trims to nothing finds nothing.
//   AddNamesContaining: the records whose field n contains the key in any case, by
//     LOCATE's test, in physical order as LOCATE and CONTINUE find them; the table is
//     read by several threads at once and does not move. Deleted matches are counted but
//     their names are not given.
//   AddAllNames: every visible record's name, in byte order, duplicates kept; no count.
//     The names are read in one sequential pass in physical order (the table does not
//     move) and sorted before they are given: the Plant List ends up as from a walk in
//     index order, at a fraction of the cost of reading the records in key order. With
//     addNames set it gives them through addNames instead of addName, a batch at a time
//     (a batch ends with the names of its first byte), each name without its trailing
//     blanks and valid during the call; lowMemory is still asked before each name, and
//     the names it let through are given before the scan stops.
// A table-layer error ends a scan with TableError (with error halting on the program
// has already ended).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace search {

struct ScanHooks {
    std::function<bool()> lowMemory;
    std::function<void(const std::string& name)> addName;
    std::function<void(std::int64_t count)> showCount;
    // AddAllNames only; {} lets the initialisers that set only the others leave it out.
    std::function<void(std::span<const std::string_view> names)> addNames{};
};

enum class ScanEnd { Complete, LowMemory, TableError };

// The records that pass test (which sees each raw record, on several threads at once),
// found by threads reading the table together (the table does not move) and handed on in
// physical order: block by block, match(name) for each match, its plant name without the
// trailing blanks (nullopt for a record marked deleted), then blockDone(the block's record
// count). A match returning false stops the scan with LowMemory.
ScanEnd ForEachMatchInRecordOrder(const std::function<bool(const std::uint8_t* raw)>& test,
                                  const std::function<bool(std::optional<std::string_view> name)>& match,
                                  const std::function<void(std::int64_t records)>& blockDone);

ScanEnd AddNamesWithPrefix(std::string_view key, const ScanHooks& hooks);
ScanEnd AddNamesEqualTo(std::string_view name, const ScanHooks& hooks);
ScanEnd AddNamesContaining(int field, std::string_view key, const ScanHooks& hooks);
ScanEnd AddAllNames(const ScanHooks& hooks);

}  // namespace search
