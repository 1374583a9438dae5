// Appending many records to the selected table (the open data file with its name index)
// at the cost of one index build instead of one key insert each.
//   AppendWithIndexBuiltOnce  runs append with the index set aside, then builds the index
//                     once over the whole table (the balanced build) and opens it again.
//                     Write-through is off meanwhile; the table is committed once before
//                     the build. All or nothing: when appending, committing or the build
//                     fails, the table is cut back to the records it had (CutBack) and its
//                     index is built again over them (or, failing that, the old index is
//                     put back), so nothing of the append stays. Error halting
//                     is off meanwhile; the first failure's code is returned, its message
//                     left in the table layer for the caller's report.
#pragma once

#include <functional>

#include "store/table/layer_state.h"

namespace store {

[[nodiscard]] store::table::TableCode AppendWithIndexBuiltOnce(const std::function<store::table::TableCode()>& append);

}  // namespace store
