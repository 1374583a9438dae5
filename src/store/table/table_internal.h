// Building blocks shared by the table operations. Each works on a given work area, so
// that AppendFrom can drive its internal source area with the same code.
#pragma once

#include <string>
#include <string_view>

#include "store/table/record_view.h"
#include "store/table/work_area.h"

namespace store::table {

// Starts an operation on the selected work area: error code 0, then the area, or null
// after kNoTable when it has no table.
WorkArea* BeginOperation(std::string_view operation);
// The selected area for a query (the error code is left alone); null after kNoTable.
WorkArea* QueryArea(std::string_view operation);

RecordView BufferView(WorkArea& area);
std::string Quoted(std::string_view text);
// name with ".DBF" added when it has no extension, as a full path in its real spelling.
std::string TablePath(std::string_view name);
// The area (1..kInternalArea) other than `except` that has this table open, or 0.
int AreaUsing(const std::string& path, int except);

// buffer null: the area uses a buffer of its own, sized to the table.
[[nodiscard]] TableCode OpenArea(WorkArea& area, const std::string& path, std::string alias,
                                 std::uint8_t* buffer, std::size_t size);
[[nodiscard]] TableCode CloseArea(WorkArea& area);
[[nodiscard]] TableCode FlushArea(WorkArea& area);
[[nodiscard]] TableCode WriteOutPending(WorkArea& area);

// Reads record n into the record buffer; RecNo := n.
[[nodiscard]] TableCode LoadRecord(WorkArea& area, RecordNumber n);
// Whether the record just loaded into the buffer is visible.
bool CurrentVisible(const WorkArea& area);
// Blank record buffer, RecNo := RecCount + 1, EOF; no hook is called.
void GoPastEnd(WorkArea& area);
// Goes past the end and tells the index so.
[[nodiscard]] TableCode GoPastEndWithIndex(WorkArea& area);
[[nodiscard]] TableCode GoTopIn(WorkArea& area);
[[nodiscard]] TableCode SkipIn(WorkArea& area, std::int64_t count);
// GO to a valid record n: read it, position the index, capture keys.
[[nodiscard]] TableCode GoToRecord(WorkArea& area, RecordNumber n);
// Appends the raw record of the area (Append's work after the buffer was converted).
[[nodiscard]] TableCode AppendRaw(WorkArea& area);
[[nodiscard]] TableCode CaptureKeys(WorkArea& area);

}  // namespace store::table
