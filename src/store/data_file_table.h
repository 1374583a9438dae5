// The data core of a data file's life, without any screen: existence tests, creating the
// table of a data kind, and opening a table together with its name index.
//
// OpenTableAndIndex opens the table in the selected work area with the caller's record
// buffer, then NAME.IND beside it (" NOCACHE", order 1, the plant key maker). A missing,
// damaged or foreign index is rebuilt over all records and opened again; rebuildNotice
// runs around the rebuild (it gets true before, false after) so the caller can show a
// notice. On success deleted records are filtered and the data kind is the one whose
// fields the table has: a table whose fields (names, types, widths) are not those of either
// data kind is refused with the size mismatch code (216) before anything is written.
// The table opens read-only (OpenedTable::readOnly) when it or its index cannot be written
// (no write permission, a read-only file system: platform::RefuseReadOnly) or its folder
// cannot be written, where Pack, the index and the history file write beside it. A read-only table
// gets nothing written beside it: an index it needs is built in a temporary folder, which
// is removed again as soon as the index is open (its open descriptor keeps it readable),
// so no exit of the program, a fatal one or a kill, leaves it behind. Records the file holds
// after the last one its header counts (an append or import cut short by a kill before its
// header was written: never acknowledged, yet other readers would show them) are cut off
// (store::table::CutBack) unless the table is read-only; OpenedTable::uncountedRemoved says
// how many, so the caller can say so. A table opened for reading only (OpenFor::Reading:
// another copy of the program has it open for changes) is read-only in the same way, whatever
// its permissions. A table whose file holds
// fewer complete records than its header counts opens with those it holds, the file left
// as it is; OpenedTable carries both counts so the caller can say so. On failure every table
// is closed and the code is returned; the table layer's message is left for the caller's
// report. Error halting is off meanwhile and restored afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/layer_state.h"

namespace store {

// True when the name has no wildcard and an entry of any kind (directories too) exists.
bool FileExists(std::string_view name);
// True when a regular file exists there (what a history file must be).
bool RegularFileExists(std::string_view name);

// Creates an empty table with the fields of kind at path; the table layer's code.
[[nodiscard]] store::table::TableCode CreateDataTable(std::string_view path, DataKind kind);

// The index beside a table: NAME.IND, taking the spelling of an existing match.
std::string IndexPathFor(std::string_view tablePath);
// The history file beside a table: NAME.HST, likewise.
std::string HistoryPathFor(std::string_view tablePath);
// The copy an import keeps of the table, NAME.DBK, and the print file NAME.PRN, likewise.
std::string BackupPathFor(std::string_view tablePath);
std::string PrintPathFor(std::string_view tablePath);

struct OpenedTable {
    store::table::TableCode code = 0;  // 0 when the table and its index are open
    DataKind kind = DataKind::Landscape;
    bool indexRebuilt = false;
    store::table::RecordNumber headerCount = 0;  // the records the header counts
    store::table::RecordNumber recordCount = 0;  // the complete records the file holds, as opened
    bool CutShort() const { return recordCount < headerCount; }
    store::table::RecordNumber uncountedRemoved = 0;  // records past the header's count, cut off
    bool readOnly = false;  // nothing may be written to the table, its index or its history
};

// OpenFor::Reading: open it read-only whatever the file allows (a caller that does not hold
// the table's lock must write nothing, not even the cut-off of uncounted records).
using RebuildNotice = std::function<void(bool starting)>;
enum class OpenFor { Changes, Reading };
[[nodiscard]] OpenedTable OpenTableAndIndex(std::string_view tablePath, std::span<std::uint8_t> buffer,
                                            const RebuildNotice& rebuildNotice, OpenFor openFor = OpenFor::Changes);

// The plant index of the selected table: OpenPlantIndex opens it (" NOCACHE", order 1, the
// plant key maker); BuildPlantIndex writes it anew over all records, then opens it.
[[nodiscard]] store::table::TableCode OpenPlantIndex(const std::string& indexPath);
[[nodiscard]] store::table::TableCode BuildPlantIndex(const std::string& indexPath);
// The record of a name in the Plant List, as printing, export and the Record Display find
// it: FIND of the upper-cased name through the plant index, so the selected table stands on
// the first visible record whose name begins with it; *found tells whether there is one.
[[nodiscard]] store::table::TableCode FindListedName(std::string_view name, bool* found);
// The number of that record, 0 when there is none, found without moving the table; with
// RecordCheck::None the first record whose name begins with it, hidden or not (FindRecord).
[[nodiscard]] store::table::TableCode FindListedRecord(std::string_view name, store::table::RecordNumber* record,
                                                       index::RecordCheck check = index::RecordCheck::Visible);

// FindListedRecord with RecordCheck::None for each of many names at once, the lookups on
// several threads: records[i] for names[i].
[[nodiscard]] store::table::TableCode FindListedRecords(std::span<const std::string_view> names,
                                                        std::span<store::table::RecordNumber> records);

// Keeps the table layer's write-through off for its lifetime, so that a long series of
// writes is committed once at the end, and restores the earlier setting.
class WriteThroughOff {
public:
    WriteThroughOff();
    ~WriteThroughOff();
    WriteThroughOff(const WriteThroughOff&) = delete;
    WriteThroughOff& operator=(const WriteThroughOff&) = delete;

private:
    bool wasOn_;
};

// Keeps error halting off for its lifetime and restores the earlier setting.
class ErrorHaltOff {
public:
    ErrorHaltOff();
    ~ErrorHaltOff();
    ErrorHaltOff(const ErrorHaltOff&) = delete;
    ErrorHaltOff& operator=(const ErrorHaltOff&) = delete;

private:
    bool wasOn_;
};

}  // namespace store
