/*
 * Gives the two command lists opposite states, enabling one and disabling the other, according to
 * whether a data file is open.
 */
#include "app/command_states.h"

#include "app/commands.h"
#include "framework/view.h"

namespace app {

void SetFileCommandStates(bool fileOpen) {
    for (std::uint16_t cmd : kNoFileCommands) {
        fileOpen ? TView::DisableCommand(cmd) : TView::EnableCommand(cmd);
    }
    for (std::uint16_t cmd : kDataCommands) {
        fileOpen ? TView::EnableCommand(cmd) : TView::DisableCommand(cmd);
    }
}

}  // namespace app
