// Positioning: GoTop, GoBottom, SKIP, GO and the position queries. The order is the
// primary index's when one is attached, else physical; SET DELETED hides deleted records.
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

enum class Direction { Forward, Backward };

// The record after (or before) `from` in the current order, 0 when there is none.
RecordNumber Step(WorkArea& area, RecordNumber from, Direction direction) {
    // With an index `from` is ignored and the index's own position decides, so the index must
    // stand on the current record before a step.
    if (area.index) return direction == Direction::Forward ? area.index->NextRecord() : area.index->PreviousRecord();
    if (direction == Direction::Forward) return from < area.Count() ? from + 1 : 0;
    return from > 1 ? from - 1 : 0;
}

// In physical order Forward gives 1 even for an empty table, so callers must rule out Count() == 0
// first.
RecordNumber FirstInOrder(WorkArea& area, Direction direction) {
    if (area.index) return direction == Direction::Forward ? area.index->FirstRecord() : area.index->LastRecord();
    return direction == Direction::Forward ? 1 : area.Count();
}

// Loads `rec` and steps on until a visible record is current. Sets *found; a damaged
// order that never ends is cut off after RecCount steps.
TableCode SeekVisible(WorkArea& area, RecordNumber rec, Direction direction, bool* found) {
    *found = false;
    // With 3 records steps runs from 0 to 3, enough for a sound order to be walked to its end;
    // after that found stays false.
    for (RecordNumber steps = 0; rec != 0 && steps <= area.Count(); ++steps) {
        if (TableCode rc = LoadRecord(area, rec)) return rc;
        if (CurrentVisible(area)) {
            *found = true;
            return 0;
        }
        rec = Step(area, rec, direction);
        // The error code has to be looked at after each step, since a failing hook's result could
        // otherwise pass for the end of the order.
        if (ErrorCode()) return ErrorCode();
    }
    return 0;
}

// GoTop (Forward) and GoBottom (Backward).
TableCode GoEnd(WorkArea& area, Direction direction) {
    // Comes before any move, because loading another record overwrites the buffer that holds the
    // pending changes.
    if (TableCode rc = WriteOutPending(area)) return rc;
    area.bof = area.eof = false;
    // An empty table is at both ends at once; this is no error, and no index hook is called.
    if (area.Count() == 0) {
        area.bof = area.eof = true;
        return 0;
    }
    const RecordNumber first = FirstInOrder(area, direction);
    if (ErrorCode()) return ErrorCode();
    bool found = false;
    if (TableCode rc = SeekVisible(area, first, direction, &found)) return rc;
    // When all records are hidden, GoBottom ends past the end just as GoTop does.
    if (!found) return GoPastEndWithIndex(area);
    return CaptureKeys(area);
}

// Backward SKIP reached the first record in order: stay on the first visible record.
TableCode StopAtBeginning(WorkArea& area, RecordNumber firstVisible) {
    // No visible record was met on the way back, but one may lie ahead: with 1 and 2 deleted and 3
    // visible, SKIP -1 from 2 lands on 3. The flag is set after GoEnd, which clears it.
    if (firstVisible == 0) {
        if (TableCode rc = GoEnd(area, Direction::Forward)) return rc;
        area.bof = true;
        return 0;
    }
    if (TableCode rc = LoadRecord(area, firstVisible)) return rc;
    area.bof = true;
    if (area.index) {
        // The walk back has moved the index to the front of its order, so it must be returned to
        // the record that was just reloaded.
        area.index->SyncToRecord(firstVisible);
        if (ErrorCode()) return ErrorCode();
    }
    return CaptureKeys(area);
}

TableCode SkipForward(WorkArea& area, std::int64_t count) {
    if (!area.index && !DeletedFilterOn()) {  // every record counts: jump straight there
        // No step is needed here: from record 5 of 12, SKIP 10 aims at 15 and goes past the end.
        const RecordNumber target = area.recNo + count;
        if (target > area.Count()) return GoPastEndWithIndex(area);
        if (TableCode rc = LoadRecord(area, target)) return rc;
        return CaptureKeys(area);
    }
    RecordNumber rec = area.recNo;
    for (RecordNumber steps = 0; count > 0; ++steps) {
        rec = Step(area, rec, Direction::Forward);
        if (ErrorCode()) return ErrorCode();
        // Hidden records use up steps but not count, so SKIP 1 from record 4 with 5 deleted lands
        // on 6. The step limit ends a damaged order that runs in circles.
        if (rec == 0 || steps > area.Count()) return GoPastEndWithIndex(area);
        if (TableCode rc = LoadRecord(area, rec)) return rc;
        if (CurrentVisible(area)) --count;
    }
    return CaptureKeys(area);
}

TableCode SkipBackward(WorkArea& area, std::int64_t count) {
    RecordNumber rec = area.recNo;
    RecordNumber lastVisible = 0;
    // The starting record is the fallback when the beginning is reached. The range is tested
    // first, as past the end there is no current record to judge.
    if (rec >= 1 && rec <= area.Count() && CurrentVisible(area)) lastVisible = rec;
    const bool fromEnd = rec > area.Count();
    area.eof = false;
    for (RecordNumber steps = 0; count > 0; ++steps) {
        // From past the end the first step is onto the last record itself: with 10 records, SKIP
        // -2 from 11 visits 10 and stops on 9.
        rec = (fromEnd && steps == 0) ? FirstInOrder(area, Direction::Backward) : Step(area, rec, Direction::Backward);
        if (ErrorCode()) return ErrorCode();
        if (rec == 0 || steps > area.Count()) return StopAtBeginning(area, lastVisible);
        if (TableCode rc = LoadRecord(area, rec)) return rc;
        if (CurrentVisible(area)) {
            lastVisible = rec;
            --count;
        }
    }
    return CaptureKeys(area);
}

}  // namespace

TableCode GoTopIn(WorkArea& area) { return GoEnd(area, Direction::Forward); }

TableCode SkipIn(WorkArea& area, std::int64_t count) {
    if (TableCode rc = WriteOutPending(area)) return rc;
    // SKIP 0 reloads the current record from the table, or blanks the buffer when the position
    // lies outside it; bof and eof are not set here.
    if (count == 0) {
        if (area.recNo >= 1 && area.recNo <= area.Count()) {
            if (TableCode rc = LoadRecord(area, area.recNo)) return rc;
        } else {
            BufferView(area).Clear();
        }
        return CaptureKeys(area);
    }
    if (area.Count() == 0) {
        area.bof = area.eof = true;
        return ReportError(kBadRecordPosition, "Database " + Quoted(area.path) + " is empty. [SKIP]");
    }
    // The SKIP that runs past the end goes through GoPastEndWithIndex; it is a further one, made
    // with eof already set, that is an error.
    if (count > 0 && area.eof) {
        return ReportError(kBadRecordPosition, "Database " + Quoted(area.path) + " is past EOF. [SKIP]");
    }
    // At the beginning a backward SKIP does nothing and succeeds, unlike a forward one at the end.
    if (count < 0 && area.bof) return 0;
    area.bof = false;
    return count > 0 ? SkipForward(area, count) : SkipBackward(area, -count);
}

// Both flags are cleared only after the load has succeeded. Callers pass a number within 1 to
// Count(), which is not checked again here.
TableCode GoToRecord(WorkArea& area, RecordNumber n) {
    if (TableCode rc = LoadRecord(area, n)) return rc;
    area.bof = area.eof = false;
    if (area.index) {
        area.index->SyncToRecord(n);
        if (ErrorCode()) return ErrorCode();
    }
    return CaptureKeys(area);
}

TableCode GoTop() {
    WorkArea* area = BeginOperation("GoTop");
    return area ? GoTopIn(*area) : ErrorCode();
}

TableCode GoBottom() {
    WorkArea* area = BeginOperation("GoBottom");
    return area ? GoEnd(*area, Direction::Backward) : ErrorCode();
}

TableCode SKIP(std::int64_t count) {
    WorkArea* area = BeginOperation("SKIP");
    return area ? SkipIn(*area, count) : ErrorCode();
}

TableCode GO(RecordNumber n) {
    WorkArea* area = BeginOperation("GO");
    if (!area) return ErrorCode();
    if (TableCode rc = WriteOutPending(*area)) return rc;
    if (n >= 1 && n <= area->Count()) return GoToRecord(*area, n);
    // The area is put past the end before the error is reported, so a fatal handler that queries
    // the position already sees it there.
    area->recNo = area->Count() + 1;
    area->eof = true;
    if (area->Count() == 0) {
        BufferView(*area).Clear();
        area->bof = true;
    }
    return ReportError(kBadRecordPosition,
                       "Invalid record number = " + std::to_string(n) + " Database " + Quoted(area->path) + " [GO]");
}

// True without a table as well, so a loop that runs until dEOF() ends instead of spinning.
bool dEOF() {
    const WorkArea* area = QueryArea("dEOF");
    return !area || area->eof;
}

bool dBOF() {
    const WorkArea* area = QueryArea("dBOF");
    return !area || area->bof;
}

RecordNumber RecNo() {
    const WorkArea* area = QueryArea("RecNo");
    return area ? area->recNo : 0;
}

RecordNumber RecCount() {
    const WorkArea* area = QueryArea("RecCount");
    return area ? area->Count() : 0;
}

// Looks at the first byte of the record buffer, where 0 means not deleted; without a table the
// answer is false.
bool Deleted() {
    const WorkArea* area = QueryArea("Deleted");
    return area && area->buffer[0] != 0;
}

}  // namespace store::table
