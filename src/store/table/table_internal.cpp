/*
 * Finds the work area an operation runs on and moves single records between that area's file and
 * its record buffer. An operation begins with the area or with null, and a null has already been
 * reported. The helpers return the code they reported, so callers only pass it on. Position, EOF
 * flag and buffer are changed together here, and a record that can't be read leaves the position
 * where it was.
 */
#include "store/table/table_internal.h"

#include "platform/paths.h"

namespace store::table {

WorkArea* QueryArea(std::string_view operation) {
    WorkArea& area = SelectedArea();
    if (area.IsOpen()) return &area;
    ReportError(kNoTable,
                "No database in use [" + std::string(operation) + "]  WorkArea = " + std::to_string(area.number));
    return nullptr;
}

WorkArea* BeginOperation(std::string_view operation) {
    ClearErrorCode();
    return QueryArea(operation);
}

RecordView BufferView(WorkArea& area) { return RecordView(area.layout, {area.buffer, area.bufferSize}); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string TablePath(std::string_view name) {
    std::string path(name);
    if (platform::SplitPath(path).ext.empty()) path += ".DBF";
    path = platform::ExpandPath(path);
    return platform::ResolveExisting(path).value_or(path);
}

// Paths are compared byte for byte, so both must have been through TablePath; a second spelling of
// the same file would not match.
int AreaUsing(const std::string& path, int except) {
    for (int i = 1; i <= kInternalArea; ++i) {
        if (i != except && Area(i).IsOpen() && Area(i).path == path) return i;
    }
    return 0;
}

bool CurrentVisible(const WorkArea& area) { return !(DeletedFilterOn() && area.buffer[0] != 0); }

TableCode LoadRecord(WorkArea& area, RecordNumber n) {
    // With 5 records, 1 to 5 load; 6, where GoPastEnd leaves recNo, is refused.
    if (n < 1 || n > area.Count()) {
        return ReportError(kBadRecordPosition,
                           "Invalid record number = " + std::to_string(n) + " (" + area.path + ")  [GetDbfRecord]");
    }
    const std::uint8_t* raw = nullptr;
    if (TableCode rc = area.file->Peek(n, &raw)) return ReportError(rc, "File:  " + area.path + "  [GetDbfRecord]");
    BufferView(area).FromRaw(raw);
    area.recNo = n;
    return 0;
}

void GoPastEnd(WorkArea& area) {
    BufferView(area).Clear();
    area.recNo = area.Count() + 1;
    area.eof = true;
}

TableCode CaptureKeys(WorkArea& area) {
    // The hook's failure is read from the error code, so the code must be 0 on entry or an earlier
    // error would be returned as this one.
    if (area.index) area.index->CaptureKeys();
    return ErrorCode();
}

TableCode GoPastEndWithIndex(WorkArea& area) {
    GoPastEnd(area);
    if (area.index) {
        area.index->PositionAtEnd();
        if (ErrorCode()) return ErrorCode();
    }
    return CaptureKeys(area);
}

TableCode WriteOutPending(WorkArea& area) {
    if (TableCode rc = area.file->WritePending()) {
        return ReportError(rc, "File:  " + area.path + " [Replace/Append/PutDbfRecord]");
    }
    return 0;
}

}  // namespace store::table
