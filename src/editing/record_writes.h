// The writing steps of Add, Modify and Delete, without any screen, on the selected work
// area (a plant table with its name index). Each step reaches the disk before it returns:
// the record, the header's count and, with the table layer's write-through on (as the
// program runs), the index nodes. Each returns the table layer's code (0 for success);
// with error halting on a failure has been reported by the layer.
//   FindPlant     FIND of the upper-cased name; true when the record found carries that
//                 name (trimmed, any case), which leaves the table on it. FIND matches
//                 prefixes, so a longer name does not count.
//   FindPlantRecord  the number of the record FindPlant would find, 0 when none, without
//                 moving the table (for the clash checks of Add and Modify).
//   AppendPlant   a new record from the dialog data (blank record, not deleted)
//   ReplacePlant  the current record from the dialog data
//   DeleteCurrentPlant  marks the current record deleted
#pragma once

#include <string_view>

#include "editing/record_dialog.h"
#include "store/table/layer_state.h"

namespace editing {

bool FindPlant(std::string_view name);
store::table::RecordNumber FindPlantRecord(std::string_view name);
[[nodiscard]] store::table::TableCode AppendPlant(const TRecordDialogData& data);
[[nodiscard]] store::table::TableCode ReplacePlant(const TRecordDialogData& data);
[[nodiscard]] store::table::TableCode DeleteCurrentPlant();

}  // namespace editing
