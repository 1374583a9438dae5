/*
 * Turns the FileNeed column of the command registry into enabled and disabled commands, either as
 * a list or by switching the framework's commands directly. Both routes ask the same rule, so they
 * agree for a given file state.
 */
#include "session/command_states.h"

#include <algorithm>

#include "framework/view.h"
#include "session/commands.h"

namespace session {
namespace {

// With a file open read-only, cmPack (writable) gives false while cmExport (open) gives true;
// readOnly has no effect when no file is open.
bool EnabledWith(FileNeed need, bool fileOpen, bool readOnly) {
    switch (need) {
        case FileNeed::open: return fileOpen;
        case FileNeed::writable: return fileOpen && !readOnly;
        case FileNeed::closed: return !fileOpen;
        case FileNeed::any: break;
    }
    return true;
}

}  // namespace

std::vector<std::uint16_t> CommandsEnabledWith(bool fileOpen, bool readOnly) {
    std::vector<std::uint16_t> commands;
    for (const ProgramCommand& command : kProgramCommands) {
        if (command.need != FileNeed::any && EnabledWith(command.need, fileOpen, readOnly)) {
            commands.push_back(command.number);
        }
    }
    // The framework serves the DOS shell; it is there only while no data file is open.
    if (!fileOpen) commands.push_back(::cmDosShell);
    return commands;
}

void SetFileCommandStates(bool fileOpen, bool readOnly) {
    for (const ProgramCommand& command : kProgramCommands) {
        // EnabledWith answers true for these, so without the skip a command disabled elsewhere
        // would be enabled here.
        if (command.need == FileNeed::any) continue;
        if (EnabledWith(command.need, fileOpen, readOnly)) {
            TView::EnableCommand(command.number);
        } else {
            TView::DisableCommand(command.number);
        }
    }
    fileOpen ? TView::DisableCommand(::cmDosShell) : TView::EnableCommand(::cmDosShell);
}

// A number outside the registry, such as cmDosShell, gives false.
bool WritesDataFile(std::uint16_t command) {
    return std::ranges::any_of(kProgramCommands, [command](const ProgramCommand& c) {
        return c.number == command && c.need == FileNeed::writable;
    });
}

}  // namespace session
