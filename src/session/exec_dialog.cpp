/*
 * Owns the dialog from the call to the return, and reports each failure before the modal run as
 * cmCancel, so callers need handle only one negative result.
 */
#include "session/exec_dialog.h"

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "framework/program.h"

namespace session {

std::uint16_t ExecDialog(std::unique_ptr<TDialog> dialog, void* data) {
    TProgram* program = TProgram::application;
    if (!dialog) {
        messageBox(Centred("Dialog is missing!"), mfError | mfCancelButton);
        return cmCancel;
    }
    if (!program || !program->deskTop) return cmCancel;
    dialog = program->ValidViewOf(std::move(dialog));
    if (!dialog) return cmCancel;
    if (data) dialog->SetData(data);
    dialog->options |= ofCentered;
    const std::uint16_t result = program->deskTop->ExecView(*dialog);
    // Copied out before the dialog is destroyed on return; after cmCancel the caller's record
    // stays untouched.
    if (result != cmCancel && data) dialog->GetData(data);
    return result;
}

}  // namespace session
