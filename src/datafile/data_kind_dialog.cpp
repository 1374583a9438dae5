/*
 * Builds the dialog and turns its 16-bit result into a data kind. The button order in the
 * constructor and the test in ChooseDataKind depend on each other, so they must change together.
 */
#include "datafile/data_kind_dialog.h"

#include <memory>

#include "framework/cluster.h"
#include "framework/controls.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"

namespace datafile {

TDataKindDialog::TDataKindDialog() : TDialog(TRect(0, 0, 36, 12), "ORVA Data File Selection") {
    options |= ofCentered;
    auto* kinds = Insert(std::make_unique<TRadioButtons>(
        TRect(4, 5, 31, 7), std::vector<std::string>{"Landscape Plant Data", "Herbaceous Plant Data"}));
    kinds->helpCtx = session::hcDataKindButtons;
    Insert(std::make_unique<TButton>(TRect(5, 8, 15, 10), "~O~K", cmOK, bfDefault))->helpCtx = session::hcOkButton;
    Insert(std::make_unique<TButton>(TRect(20, 8, 30, 10), "~C~ancel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    Insert(std::make_unique<TStaticText>(TRect(4, 2, 32, 3), "Choose the type of data that"));
    Insert(std::make_unique<TStaticText>(TRect(4, 3, 31, 4), "will be stored in the file:"));
    // Done last, so the focus ends on the radio buttons and not on a control inserted after them.
    kinds->Select();
}

std::optional<store::DataKind> ChooseDataKind() {
    std::uint16_t choice = 0;
    if (session::ExecDialog(std::make_unique<TDataKindDialog>(), &choice) == cmCancel) return std::nullopt;
    // Index 1 is the second label, Herbaceous; any other value gives Landscape.
    return choice == 1 ? store::DataKind::Herbaceous : store::DataKind::Landscape;
}

}  // namespace datafile
