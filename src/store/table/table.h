// The table access layer: dBASE III tables in numbered work areas, through one record
// buffer that the caller owns. All operations work on the selected work area, set the
// error code (layer_state.h) to 0 first and return the code they end with; with error
// halting on an error goes to the fatal handler. An operation that needs a table gives
// 215 when the work area has none.
//
// Reading accepts versions 0x02, 0x03, 0x83 and 0x8B; new tables are 0x03. A header that
// counts more records than the file holds is read as holding the complete records that
// are really there (the header is corrected on the next write). Appended records are
// buffered and reach the file before anything reads it or the position moves, on
// FlushDbf and on close; with write-through on every record write is committed at once.
// Pack writes the packed table beside the original, commits it and renames it over the
// original, so that an interrupted Pack leaves either table whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/table/dbf_layout.h"
#include "store/table/layer_state.h"

namespace store::table {

// Work areas. Select(0) picks the first free area; 1..33 select that area.
TableCode Select(int area);
int CurrentArea();
// Closes the area's table; then, unless name is empty, opens name (".DBF" added when it
// has no extension, found case-blind) with the caller's record buffer, which must be
// exactly the size the table's fields need, and goes to the first visible record.
TableCode USE(std::string_view name, void* buffer, std::size_t size);
TableCode CloseDatabases();  // all areas 1..33; error code 0; area 1 selected
std::string DbfName();       // with its directory; empty without a table

// Creating and copying tables and files.
TableCode CreateDbf(std::string_view name, const std::vector<FieldDef>& fields);
TableCode CopyStruTo(std::string_view name);
TableCode AppendFrom(std::string_view name);
TableCode CopyFile(std::string_view source, std::string_view destination);

// Positioning: visible records (SET DELETED) in primary-index order, else physical order.
TableCode GoTop();
TableCode GoBottom();
TableCode SKIP(std::int64_t count = 1);
TableCode GO(RecordNumber n);
bool dEOF();
bool dBOF();
RecordNumber RecNo();
RecordNumber RecCount();
bool Deleted();

// Writing.
TableCode Append();
TableCode Replace();
TableCode DeleteRec();
TableCode RecallRec();
TableCode FlushDbf();
TableCode Pack();
TableCode ClearRecord();

// Fields and the record buffer.
int FieldCount();
std::string Field(int n);
std::string FieldText(int n);
bool BuffersDiffer(const void* a, const void* b, std::size_t length);

// Searching in physical order. spec: field name, then any of NOCASE, EXACT, CONTAINED.
TableCode LOCATE(std::string_view spec, std::string_view value);
TableCode CONTINUE();

}  // namespace store::table
