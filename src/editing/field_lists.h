// Update Field Lists: every value that the data file holds in the family field and in
// the choice fields 5 to 29 becomes a choice of that field's list (200, 100+n), unless
// the list already holds it in any letter case. Values are trimmed; empty ones are never
// added; records hidden by the deleted-record filter contribute nothing. An added value
// becomes its list's newest entry through the history block's own add (which removes an
// exactly equal entry and drops the block's oldest entries when it is full). A table that
// lacks some of these fields (a foreign file) adds nothing to their lists.
//   AddFieldChoices   the scan without a screen, over the selected work area: values are
//                     added as a scan in the order of the name index (the name upper-cased,
//                     then the record number) adds them, at the cost of one pass over the
//                     file in record order and a look at the few records that hold a value
//                     first; only when the block must drop entries is every record looked
//                     at again in name order. showCount gets the running count of records
//                     scanned. Returns that count.
//   UpdateFieldLists  cmUpdateFieldLists: the scan under the progress window "Scanning for
//                     Choices", into the framework's history block
#pragma once

#include <cstdint>
#include <functional>

#include "framework/history_block.h"
#include "session/program_state.h"

namespace editing {

std::int64_t AddFieldChoices(THistoryBlock& history, const std::function<void(std::int64_t)>& showCount);
void UpdateFieldLists(const session::DataFileState& file);

}  // namespace editing
