#include "app/help.h"

#include "session/commands.h"
#include "session/program_state.h"
#include "framework/desktop.h"
#include "framework/help_window.h"
#include "framework/msgbox.h"
#include "framework/program.h"

namespace app {

void ShowHelp(const std::string& helpFileName, bool fromAltF1) {
    TProgram* program = TProgram::application;
    if (!program || !program->deskTop) return;
    auto file = THelpFile::Open(helpFileName, nullptr);
    if (!file) {
        messageBox(kHelpFileError, mfError | mfOKButton);
        return;
    }
    auto window = program->ValidViewOf(std::make_unique<THelpWindow>(std::move(file), program->GetHelpCtx()));
    if (!window) return;
    session::InHelp = true;
    window->helpCtx = session::hcHelpWindow;
    if (fromAltF1) window->Previous();
    program->deskTop->ExecView(*window);
    session::InHelp = false;
}

}  // namespace app
