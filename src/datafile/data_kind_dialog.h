// TDataKindDialog, "ORVA Data File Selection": two radio buttons that choose the kind of
// a new data file (landscape, herbaceous) with OK and Cancel. Its data is one 16-bit
// word, the chosen button's index. ChooseDataKind runs it with landscape preselected and
// gives the chosen kind, or nothing for Cancel.
#pragma once

#include <optional>

#include "framework/dialog.h"
#include "store/record_schema.h"

namespace datafile {

class TDataKindDialog : public TDialog {
public:
    TDataKindDialog();
};

std::optional<store::DataKind> ChooseDataKind();

}  // namespace datafile
