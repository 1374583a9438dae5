// The Search menu's search by characteristics, on the open data file (enabled only then).
//   TCharacteristicsDialog  "Search By Characteristics", 74 x 18 and centred: the choice
//                           fields of criteria 1-11 (fields 5-15) in a column at x 16 on
//                           rows 2-12, of criteria 12-23 (fields 16-27) at x 53 on rows
//                           2-13, each of at most 60 characters with its label from the
//                           kind list right-aligned against it and its drop-down on list
//                           100+n, which marks several choices with Space and joins them
//                           with "|" and does not record criteria in the search's own
//                           notation (help context 1132, 1137 on an ordered field); then
//                           "Do It" (cmOK), "Cancel" and, left of them but last in the Tab
//                           order, "Clear", which empties every field; none of them is the
//                           default. The first field is selected. Its data is a
//                           TCriteriaData.
//   LastCriteria            the criteria of the session's last search, kept by the
//                           application, with the data kind they were given for
//   SearchCharacteristics   runs the dialog on the last criteria (empty ones when they were
//                           given for the other data kind); a criterion that cannot be read
//                           is explained in a box and the dialog comes back. With at least
//                           one usable criterion it scans the file under the progress window
//                           "Scanning Plant Records", adds the matching names to the Plant
//                           List (which is not emptied first) and reports how many matched.
//                           Low memory before the dialog stops with a warning; during the
//                           scan it stops the scan.
#pragma once

#include <array>
#include <optional>

#include "framework/dialog.h"
#include "framework/string_list.h"
#include "search/characteristics.h"
#include "session/program_state.h"
#include "store/record_schema.h"

namespace search {

class TCharacteristicsDialog : public TDialog {
public:
    TCharacteristicsDialog(store::DataKind kind, const TStringList& kindList);
    void HandleEvent(TEvent& event) override;
    // Puts the focus on criterion k (from 0), as after a refusal of it.
    void FocusCriterion(std::size_t k) { lines_[k]->Select(); }

private:
    std::array<TView*, kCriterionCount> lines_{};
};

struct LastCriteria {
    std::optional<store::DataKind> kind;
    TCriteriaData data{};
};

void SearchCharacteristics(const session::DataFileState& file, LastCriteria& last);

}  // namespace search
