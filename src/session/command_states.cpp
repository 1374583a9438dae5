/*
 * Walks the two command tables and gives them opposite states, so a command added to either table
 * needs no change here.
 */
#include "session/command_states.h"

#include "framework/view.h"
#include "session/commands.h"

namespace session {

void SetFileCommandStates(bool fileOpen) {
    for (std::uint16_t cmd : kNoFileCommands) {
        fileOpen ? TView::DisableCommand(cmd) : TView::EnableCommand(cmd);
    }
    for (std::uint16_t cmd : kDataCommands) {
        fileOpen ? TView::EnableCommand(cmd) : TView::DisableCommand(cmd);
    }
}

}  // namespace session
