#include "session/command_states.h"

#include "framework/view.h"
#include "session/commands.h"

namespace session {

std::vector<std::uint16_t> CommandsEnabledWith(bool fileOpen) {
    const FileNeed need = fileOpen ? FileNeed::open : FileNeed::closed;
    std::vector<std::uint16_t> commands;
    for (const ProgramCommand& command : kProgramCommands) {
        if (command.need == need) commands.push_back(command.number);
    }
    // The framework serves the DOS shell; it is there only while no data file is open.
    if (!fileOpen) commands.push_back(::cmDosShell);
    return commands;
}

void SetFileCommandStates(bool fileOpen) {
    for (std::uint16_t cmd : CommandsEnabledWith(fileOpen)) TView::EnableCommand(cmd);
    for (std::uint16_t cmd : CommandsEnabledWith(!fileOpen)) TView::DisableCommand(cmd);
}

}  // namespace session
