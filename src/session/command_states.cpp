#include "session/command_states.h"

#include <algorithm>
#include <initializer_list>

#include "framework/view.h"
#include "session/commands.h"

namespace session {

namespace {

std::vector<std::uint16_t> CommandsThatNeed(std::initializer_list<FileNeed> needs) {
    std::vector<std::uint16_t> commands;
    for (const ProgramCommand& command : kProgramCommands) {
        if (std::find(needs.begin(), needs.end(), command.need) != needs.end()) commands.push_back(command.number);
    }
    return commands;
}

}  // namespace

std::vector<std::uint16_t> CommandsEnabledWith(bool fileOpen) {
    if (fileOpen) return CommandsThatNeed({FileNeed::open, FileNeed::writable});
    std::vector<std::uint16_t> commands = CommandsThatNeed({FileNeed::closed});
    // The framework serves the DOS shell; it is there only while no data file is open.
    commands.push_back(::cmDosShell);
    return commands;
}

std::vector<std::uint16_t> WritingCommands() { return CommandsThatNeed({FileNeed::writable}); }

void SetFileCommandStates(bool fileOpen, bool forChanges) {
    for (std::uint16_t cmd : CommandsEnabledWith(fileOpen)) TView::EnableCommand(cmd);
    for (std::uint16_t cmd : CommandsEnabledWith(!fileOpen)) TView::DisableCommand(cmd);
    if (fileOpen && !forChanges) {
        for (std::uint16_t cmd : WritingCommands()) TView::DisableCommand(cmd);
    }
}

}  // namespace session
