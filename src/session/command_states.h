// The two command states. With no data file, New, Open and DOS shell are enabled and
// the 21 data commands disabled; with a data file open it is the other way round, less
// the commands that write the data file (kWriteCommands) when it is read-only.
// Start-up sets the first state; the data file lifecycle switches between them.
#pragma once

#include <cstdint>

namespace session {

void SetFileCommandStates(bool fileOpen, bool readOnly = false);
// True for the commands that write the table, its index or its history.
bool WritesDataFile(std::uint16_t command);

}  // namespace session
