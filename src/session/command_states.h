// The two command states. With no data file, New, Open and DOS shell are enabled and
// the 21 data commands disabled; with a data file open it is the other way round.
// Start-up sets the first state; the data file lifecycle switches between them.
#pragma once

namespace session {

void SetFileCommandStates(bool fileOpen);

}  // namespace session
