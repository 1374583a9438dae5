// The two command states, taken from the command registry (session/commands.h). With no data
// file the commands that need none open (New, Open) and the framework's DOS shell are enabled
// and the data commands disabled; with a data file open it is the other way round. Start-up
// sets the first state; the data file lifecycle switches between them.
#pragma once

#include <cstdint>
#include <vector>

namespace session {

// The commands enabled while a data file is open (fileOpen) or while none is; each of them
// is disabled in the other state.
std::vector<std::uint16_t> CommandsEnabledWith(bool fileOpen);

void SetFileCommandStates(bool fileOpen);

}  // namespace session
