// The command states, taken from the command registry (session/commands.h). With no data
// file the commands that need none open (New, Open) and the framework's DOS shell are enabled
// and the data commands disabled; with a data file open it is the other way round, less the
// commands that write the data file (FileNeed::writable) while it is read-only. Start-up sets
// the first state; the data file lifecycle switches between them.
#pragma once

#include <cstdint>
#include <vector>

namespace session {

// The commands enabled while a data file is open (fileOpen, and readOnly or not) or while
// none is; each command the data file switches that is not among them is disabled then.
std::vector<std::uint16_t> CommandsEnabledWith(bool fileOpen, bool readOnly = false);

void SetFileCommandStates(bool fileOpen, bool readOnly = false);

// True for the commands that write the table, its index or its history.
bool WritesDataFile(std::uint16_t command);

}  // namespace session
