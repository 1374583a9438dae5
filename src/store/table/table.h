// The table access layer: dBASE III tables in numbered work areas, through one record
// buffer that the caller owns. All operations work on the selected work area, set the
// error code (layer_state.h) to 0 first and return the code they end with; with error
// halting on an error goes to the fatal handler. An operation that needs a table gives
// kNoTable when the work area has none (the codes: error_codes.h).
//
// Reading accepts versions 0x02, 0x03, 0x83 and 0x8B; new tables are 0x03. A header that
// counts more records than the file holds is read as holding the complete records that
// are really there; opening leaves the file as it is, and the next write corrects the
// header. Appended records are buffered and reach the file before anything reads it or
// the position moves, on FlushDbf and on close; with write-through on every record write
// is committed at once. FlushDbf commits the table, then has its indexes write out what
// they hold back in memory.
// Pack writes the packed table beside the original, commits it and renames it over the
// original, so that an interrupted Pack leaves either table whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/table/dbf_layout.h"
#include "store/table/layer_state.h"

namespace store::table {

// Work areas. Select(0) picks the first free area; 1..33 select that area.
[[nodiscard]] TableCode Select(int area);
int CurrentArea();
// Closes the area's table; then, unless name is empty, opens name (".DBF" added when it
// has no extension, found case-blind) with the caller's record buffer, which must be
// exactly the size the table's fields need, and goes to the first visible record.
[[nodiscard]] TableCode USE(std::string_view name, void* buffer, std::size_t size);
// Closes all areas 1..33 and selects area 1. A table that fails to write out while closing
// reaches the fatal handler with error halting on; the error code is 0 afterwards either
// way, so the result (always 0) may be ignored.
TableCode CloseDatabases();
std::string DbfName();  // with its directory; empty without a table
bool DbfWritable();  // the selected table's file is open for writing (USE falls back to reading)

// Creating and copying tables and files.
[[nodiscard]] TableCode CreateDbf(std::string_view name, const std::vector<FieldDef>& fields);
[[nodiscard]] TableCode CopyStruTo(std::string_view name);
[[nodiscard]] TableCode AppendFrom(std::string_view name);
[[nodiscard]] TableCode CopyFile(std::string_view source, std::string_view destination);

// Positioning: visible records (SET DELETED) in primary-index order, else physical order.
[[nodiscard]] TableCode GoTop();
[[nodiscard]] TableCode GoBottom();
[[nodiscard]] TableCode SKIP(std::int64_t count = 1);
[[nodiscard]] TableCode GO(RecordNumber n);
bool dEOF();
bool dBOF();
RecordNumber RecNo();
RecordNumber RecCount();
// The record count the header gave when USE opened the table; 0 without a table. It is
// larger than RecCount() when the file holds fewer complete records (a copy cut short).
RecordNumber HeaderRecCount();
// The complete records the file held when USE opened the table, counted or not: larger than
// RecCount() when records were written after the last one the header counts (an append cut
// short before its header was written).
RecordNumber FileRecCount();
bool Deleted();

// Writing.
[[nodiscard]] TableCode Append();
[[nodiscard]] TableCode Replace();
[[nodiscard]] TableCode DeleteRec();
[[nodiscard]] TableCode RecallRec();
[[nodiscard]] TableCode FlushDbf();
[[nodiscard]] TableCode Pack();
// Removes the records after record `count` (at most RecCount), and any bytes the file holds
// after them, and commits the table with that count; the table then stands past its end.
// What an append that failed, or a kill before the header counted them, leaves goes this way.
[[nodiscard]] TableCode CutBack(RecordNumber count);
[[nodiscard]] TableCode ClearRecord();

// Fields and the record buffer.
int FieldCount();
std::string Field(int n);
std::vector<FieldDef> Structure();  // every field's name, type, width and decimals, in order
std::string FieldText(int n);
bool BuffersDiffer(const void* a, const void* b, std::size_t length);

// Searching in physical order. spec: field name, then any of NOCASE, EXACT, CONTAINED.
[[nodiscard]] TableCode LOCATE(std::string_view spec, std::string_view value);
[[nodiscard]] TableCode CONTINUE();
// LOCATE's test of one raw record of the selected table (spec and value as LOCATE takes
// them), made once and then asked of many records, from several threads at once if need
// be. LOCATE's errors and messages; the work area does not move.
using RecordTest = std::function<bool(const std::uint8_t* raw)>;
[[nodiscard]] TableCode MakeLocateTest(std::string_view spec, std::string_view value, RecordTest* test);

}  // namespace store::table
