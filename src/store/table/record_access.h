// Reading records of the selected work area without moving it: what the program's scans,
// lists and forms read, apart from the index's plug-in contract (index_hooks.h).
//   ReadRawRecord, PeekRawRecord, ReadFieldText  record n must be 1..RecCount
//                 (kBadRecordPosition otherwise, kNoTable without a table).
//   PeekRawRecord the raw bytes without a copy, valid until the next call into the layer;
//                 null after an error. Records asked for in physical order are read in
//                 large blocks.
//   VisitRawRecords  every record's raw bytes handed to visit in blocks, read by up to
//                 `threads` threads at once; visit runs on those threads
//                 (RecordFile::VisitAll), so it may only touch what belongs to the records
//                 it is given.
//   IsDeletedRecord  whether a raw record carries the deleted flag.
//   CurrentRecord, CurrentLayout  the record buffer, typed, and the table's layout
//                 (both require a table in the work area).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/table/dbf_layout.h"
#include "store/table/layer_state.h"
#include "store/table/record_file.h"
#include "store/table/record_view.h"

namespace store::table {

[[nodiscard]] TableCode ReadRawRecord(RecordNumber n, std::vector<std::uint8_t>* raw);
const std::uint8_t* PeekRawRecord(RecordNumber n);
[[nodiscard]] TableCode VisitRawRecords(unsigned threads, const RecordFile::RecordsVisitor& visit);
[[nodiscard]] TableCode ReadFieldText(RecordNumber n, int field, std::string* text);  // stored text, full width

inline bool IsDeletedRecord(const std::uint8_t* raw) { return raw[0] == kDeletedFlag; }

RecordView CurrentRecord();
const TableLayout& CurrentLayout();

}  // namespace store::table
