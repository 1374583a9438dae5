// Reading records of the selected work area without moving it (record_access.h).
#include "store/table/record_access.h"

#include "store/table/table_internal.h"

namespace store::table {
namespace {

// The raw bytes of record n of the selected area, or null after an error.
const std::uint8_t* PeekRecord(RecordNumber n, const char* operation) {
    WorkArea* area = QueryArea(operation);
    if (!area) return nullptr;
    // Checked before the file is touched: in a table of 10 records, 0 and 11 are both refused with
    // kBadRecordPosition.
    if (n < 1 || n > area->Count()) {
        ReportError(kBadRecordPosition,
                    "Invalid record number = " + std::to_string(n) + " (" + area->path + ")  [GetDbfRecord]");
        return nullptr;
    }
    const std::uint8_t* raw = nullptr;
    // A failed read keeps its own code, and the message adds the table's path; callers see only
    // null and fetch the code with ErrorCode.
    if (TableCode rc = area->file->Peek(n, &raw)) {
        ReportError(rc, "File:  " + area->path + "  [GetDbfRecord]");
        return nullptr;
    }
    return raw;
}

}  // namespace

// Replaces the contents of the caller's vector with a copy that outlives later calls into the
// layer; after an error the vector is left as it was.
TableCode ReadRawRecord(RecordNumber n, std::vector<std::uint8_t>* raw) {
    const std::uint8_t* bytes = PeekRecord(n, "ReadRawRecord");
    if (!bytes) return ErrorCode();
    raw->assign(bytes, bytes + SelectedArea().layout.recordLength);
    return 0;
}

const std::uint8_t* PeekRawRecord(RecordNumber n) { return PeekRecord(n, "PeekRawRecord"); }

TableCode VisitRawRecords(unsigned threads, const RecordFile::RecordsVisitor& visit) {
    WorkArea* area = QueryArea("VisitRawRecords");
    if (!area) return ErrorCode();
    if (TableCode rc = area->file->VisitAll(threads, visit)) {
        // Reported here once VisitAll has returned, so the fatal handler runs on the calling
        // thread.
        return ReportError(rc, "File:  " + area->path + "  [GetDbfRecord]");
    }
    return 0;
}

TableCode ReadFieldText(RecordNumber n, int field, std::string* text) {
    const std::uint8_t* bytes = PeekRecord(n, "ReadFieldText");
    if (!bytes) return ErrorCode();
    const TableLayout& layout = SelectedArea().layout;
    // The field number is checked after the record is read, so when both are wrong the record's
    // error is the one reported. In either case the text is not changed.
    if (field < 1 || field > static_cast<int>(layout.fields.size())) {
        return ReportError(kBadArgument, "Invalid field number. [ReadFieldText(" + std::to_string(field) + ")]");
    }
    *text = std::string(RawFieldText(layout.fields[static_cast<std::size_t>(field - 1)], bytes));
    return 0;
}

RecordView CurrentRecord() { return BufferView(SelectedArea()); }
// A reference into the work area, not a copy.
const TableLayout& CurrentLayout() { return SelectedArea().layout; }

}  // namespace store::table
