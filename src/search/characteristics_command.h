// The Search menu's search by characteristics, on the open data file (enabled only then).
//   TCharacteristicsDialog  "Search By Characteristics", 74 x 18 and centred: the choice
//                           fields of criteria 1-11 (fields 5-15) in a column at x 16 on
//                           rows 2-12, of criteria 12-23 (fields 16-27) at x 53 on rows
//                           2-13, each with its label from the kind list right-aligned
//                           against it and its drop-down on list 100+n (help context 1132),
//                           then "Do It" (cmOK) and "Cancel", neither of them the default.
//                           The first field is selected. Its data is a TCriteriaData.
//   SearchCharacteristics   runs the dialog on empty criteria; with at least one usable
//                           criterion it scans the file under the progress window "Scanning
//                           Plant Records" and adds the matching names to the Plant List
//                           (which is not emptied first). Low memory before the dialog
//                           stops with a warning; during the scan it stops the scan.
#pragma once

#include "framework/dialog.h"
#include "framework/string_list.h"
#include "session/program_state.h"
#include "store/record_schema.h"

namespace search {

class TCharacteristicsDialog : public TDialog {
public:
    TCharacteristicsDialog(store::DataKind kind, const TStringList& kindList);
};

void SearchCharacteristics(const session::DataFileState& file);

}  // namespace search
