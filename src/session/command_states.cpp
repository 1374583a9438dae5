#include "session/command_states.h"

#include <algorithm>
#include <iterator>

#include "framework/view.h"
#include "session/commands.h"

namespace session {

bool WritesDataFile(std::uint16_t command) {
    return std::find(std::begin(kWriteCommands), std::end(kWriteCommands), command) != std::end(kWriteCommands);
}

void SetFileCommandStates(bool fileOpen, bool readOnly) {
    for (std::uint16_t cmd : kNoFileCommands) {
        fileOpen ? TView::DisableCommand(cmd) : TView::EnableCommand(cmd);
    }
    for (std::uint16_t cmd : kDataCommands) {
        fileOpen && !(readOnly && WritesDataFile(cmd)) ? TView::EnableCommand(cmd) : TView::DisableCommand(cmd);
    }
}

}  // namespace session
