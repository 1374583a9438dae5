// How a work area calls its open indexes, and what the index component may use of it
// besides the reads of record_access.h.
//
// Contract. The index component installs one IndexHooks object per work area (for all
// of that area's orders) with AttachIndexHooks; the area owns it from then on. Without
// one, navigation is in physical order. Order 1 drives navigation. Record numbers are
// 1..RecCount; a hook returns 0 for "none" (empty index, no further key). Each hook may
// report an error with ReportError (layer_state.h); the table reads ErrorCode() after
// every call and stops the operation when it is not 0. The fixed points:
//   GoTop    FirstRecord, then NextRecord while the record is not visible
//   GoBottom LastRecord, then PreviousRecord while the record is not visible
//   SKIP     NextRecord / PreviousRecord once per record passed
//   GO(n)    SyncToRecord(n) after reading record n; GoTop, GoBottom and SKIP call
//            SyncToRecord(first visible) when they stop at the beginning, and
//            PositionAtEnd when they go past the end (also LOCATE without a match)
//   every positioning, Append and Replace end with CaptureKeys (the current record's
//            keys, read from the record buffer, become the stored keys)
//   Append   AddKeys, then CaptureKeys;   Replace  UpdateKeys, then CaptureKeys
//   FlushDbf Flush, after the table is committed
//   Pack     Reindex;   closing the table  Close (with error halting off), then destroy
#pragma once

#include <memory>

#include "store/table/layer_state.h"
#include "store/table/record_access.h"

namespace store::table {

class IndexHooks {
public:
    virtual ~IndexHooks() = default;
    virtual RecordNumber FirstRecord() = 0;     // leftmost key of order 1
    virtual RecordNumber LastRecord() = 0;      // rightmost key of order 1
    virtual RecordNumber NextRecord() = 0;      // in-order successor; 0 on the last key
    virtual RecordNumber PreviousRecord() = 0;  // in-order predecessor; 0 on the first key
    virtual void SyncToRecord(RecordNumber recNo) = 0;
    virtual void PositionAtEnd() = 0;  // on the last key, at its end
    virtual void CaptureKeys() = 0;
    virtual void AddKeys() = 0;
    virtual void UpdateKeys() = 0;
    virtual void Flush() = 0;  // node writes held in memory go to the files
    virtual void Reindex() = 0;
    virtual void Close() = 0;
};

// Installs hooks in the selected work area (which must have a table open); hooks already
// installed there are closed and destroyed first.
void AttachIndexHooks(std::unique_ptr<IndexHooks> hooks);
// Takes the hooks back from the selected work area without closing them.
std::unique_ptr<IndexHooks> DetachIndexHooks();
IndexHooks* AttachedIndexHooks();  // of the selected work area, or null

// Fills the record buffer with record n and makes it current, without calling any hook
// (for building an index: the key maker reads the buffer and RecNo).
[[nodiscard]] TableCode LoadRecordQuietly(RecordNumber n);
// Blanks the record buffer and goes past the end (RecNo = RecCount + 1, dEOF true),
// without an error and without calling any hook.
void PositionPastEnd();

}  // namespace store::table
