// Append, Replace, DeleteRec, RecallRec and ClearRecord.
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

const char* const kWriteContext = " [Replace/Append/PutDbfRecord]";

// An Appended status must stay as it is: lowered to Changed, it would make FlushArea leave out the
// end byte.
void MarkChanged(WorkArea& area) {
    if (area.status == TableStatus::Unchanged) area.status = TableStatus::Changed;
}

// With write-through off the change waits for the next flush, which MarkChanged has made due.
TableCode CommitIfWriteThrough(WorkArea& area, const char* context) {
    if (!WriteThroughOn()) return 0;
    if (TableCode rc = area.file->Commit()) return ReportError(rc, "File:  " + area.path + context);
    return 0;
}

// Writes the flag byte alone, then sets it in raw and in the record buffer too, so a later Replace
// from the buffer keeps it. The file comes first: if that write fails, both copies still match the
// file. Outside 1 to Count() it does nothing and returns 0, where Replace reports an error.
TableCode SetDeletedFlag(const char* operation, bool deleted) {
    WorkArea* area = BeginOperation(operation);
    if (!area) return ErrorCode();
    if (area->recNo < 1 || area->recNo > area->Count()) return 0;
    const char* const context = " [DeleteRec/RecallRec]";
    const std::uint8_t flag = deleted ? kDeletedFlag : kLiveFlag;
    if (TableCode rc = area->file->WriteFlag(area->recNo, flag)) return ReportError(rc, "File:  " + area->path + context);
    area->raw[0] = flag;
    BufferView(*area).SetDeleted(deleted);
    MarkChanged(*area);
    return CommitIfWriteThrough(*area, context);
}

}  // namespace

// Expects the finished record in area.raw. The new record becomes the current one before the index
// is asked to add its keys. An error from the flush or the index is returned with the record
// already in the table.
TableCode AppendRaw(WorkArea& area) {
    if (TableCode rc = area.file->Append(area.raw.data(), WriteThroughOn())) {
        return ReportError(rc, "File:  " + area.path + kWriteContext);
    }
    area.status = TableStatus::Appended;
    area.recNo = area.Count();
    area.bof = area.eof = false;
    // The buffer is filled back from raw, so the caller sees the values in the form they were
    // stored.
    BufferView(area).FromRaw(area.raw.data());
    // Write-through counts the record in the header too: an acknowledged Append survives a kill.
    if (WriteThroughOn()) {
        if (TableCode rc = FlushArea(area)) return rc;
    }
    if (area.index) {
        area.index->AddKeys();
        if (ErrorCode()) return ErrorCode();
    }
    return CaptureKeys(area);
}

TableCode Append() {
    WorkArea* area = BeginOperation("Append");
    if (!area) return ErrorCode();
    BufferView(*area).ToRaw(area->raw.data());
    return AppendRaw(*area);
}

// Needs a current record: with 5 records, position 6 is the end of the file and is refused. The
// record is written before its keys are updated, so a failed write leaves the index untouched.
TableCode Replace() {
    WorkArea* area = BeginOperation("REPLACE");
    if (!area) return ErrorCode();
    if (area->recNo < 1 || area->recNo > area->Count()) {
        const char* const where = area->Count() == 0 ? " is empty." : " is at EOF.";
        return ReportError(kBadRecordPosition, "Database " + Quoted(area->path) + where + " [REPLACE]");
    }
    BufferView(*area).ToRaw(area->raw.data());
    if (TableCode rc = area->file->Write(area->recNo, area->raw.data())) {
        return ReportError(rc, "File:  " + area->path + kWriteContext);
    }
    MarkChanged(*area);
    BufferView(*area).FromRaw(area->raw.data());
    if (TableCode rc = CommitIfWriteThrough(*area, kWriteContext)) return rc;
    if (area->index) {
        area->index->UpdateKeys();
        if (ErrorCode()) return ErrorCode();
    }
    return CaptureKeys(*area);
}

TableCode DeleteRec() { return SetDeletedFlag("DeleteRec", true); }
TableCode RecallRec() { return SetDeletedFlag("RecallRec", false); }

// Keeps the first count records. The position ends just past them: CutBack(5) leaves recNo 6 with
// eof set, and CutBack(0) leaves recNo 1 with both eof and bof set. A count equal to Count() is
// allowed.
TableCode CutBack(RecordNumber count) {
    WorkArea* area = BeginOperation("CutBack");
    if (!area) return ErrorCode();
    if (count < 0 || count > area->Count()) {
        return ReportError(kBadRecordPosition,
                           "Invalid record number = " + std::to_string(count) + " (" + area->path + ")  [CutBack]");
    }
    // The end byte and the header's count follow, now or, after a failure, at the next flush.
    area->status = TableStatus::Appended;
    area->recNo = count + 1;
    area->eof = true;
    area->bof = count == 0;
    if (TableCode rc = area->file->CutBack(count)) return ReportError(rc, "Error packing " + area->path);
    return FlushArea(*area);
}

// Blanks the record buffer only; the file, raw and recNo stay as they are until an Append or
// Replace.
TableCode ClearRecord() {
    WorkArea* area = BeginOperation("ClearRecord");
    if (!area) return ErrorCode();
    BufferView(*area).Clear();
    return 0;
}

}  // namespace store::table
