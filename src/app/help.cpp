/*
 * Runs the help window modally over the desktop and tells the caller, through its flag, while the
 * window is open.
 */
#include "app/help.h"

#include "framework/desktop.h"
#include "framework/help_window.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "session/help_contexts.h"

namespace app {

void ShowHelp(const std::string& helpFileName, bool fromAltF1, bool& inHelp) {
    TProgram* program = TProgram::application;
    if (!program || !program->deskTop) return;
    auto file = THelpFile::Open(helpFileName, nullptr);
    if (!file) {
        messageBox(kHelpFileError, mfError | mfOKButton);
        return;
    }
    auto window = program->ValidViewOf(std::make_unique<THelpWindow>(std::move(file), program->GetHelpCtx()));
    if (!window) return;
    // Set only after the last early return, so a failed attempt leaves the flag clear and help can
    // be asked for again.
    inHelp = true;
    window->helpCtx = session::hcHelpWindow;
    if (fromAltF1) window->Previous();
    program->deskTop->ExecView(*window);
    inHelp = false;
}

}  // namespace app
