// The Edit menu's list file commands, on the open data file (enabled only then).
//   SaveList  cmSaveList: the Plant List's names into NAME.LST (the extension is always
//             .LST). A file of that name is never overwritten, not even one that appears
//             while the list is written (list_file.h). A failure is shown through the
//             DBFError box with "NAME.LST was not saved."; no partial file is left under
//             the name.
//   LoadList  cmLoadList: each line of NAME.LST, a whole plant name, adds the record of
//             that name (trimmed, in any letter case) to the Plant List (which is not
//             emptied first), under a progress window that counts each line's names; a
//             longer name that begins with it does not come in. A read failure ends the load
//             with its DBFError box and keeps the names added so far; low memory stops it.
// An existing name on saving, a missing one on loading, is refused with a warning, and the
// file dialog opens again on it (session/file_choice.h).
#pragma once

#include "session/program_state.h"

namespace search {

void SaveList(const session::DataFileState& file);
void LoadList(const session::DataFileState& file);

}  // namespace search
