// The Record menu's Add, Modify and Delete on the open data file (enabled only then). They
// change the Plant List only by broadcasts to its window, and leave the Record Display as
// it is. Every write reaches the disk before the command returns (record_writes.h); a
// failed write, reported by the table layer, changes no list.
//   AddRecord     one dialog for a series of records, cleared before each; refuses a blank
//                 name and a name already in the file, and then shows the form again as
//                 it was typed; after each record, and after Cancel, asks "Add another
//                 record to the datafile?"
//   ModifyRecord  the focused name's record in the dialog; nothing is written when it is
//                 cancelled or nothing changed. A new name must not be blank nor another
//                 record's (refused, the form is shown again as it was typed); then the
//                 user chooses between a new record (Yes) and a rename (No), and Esc goes
//                 back to the form. A change of letter case only is a rename in place,
//                 without a question.
//   DeleteRecord  shows the focused name's record, then asks; OK deletes it and takes the
//                 name off the Plant List
// The plant name is checked and stored as the form converts it, trimmed at both ends
// (StoredPlantName). Modify and Delete of a listed name that no record carries say so.
// Low memory refuses the dialog with a warning.
#pragma once

#include "session/program_state.h"

namespace editing {

void AddRecord(const session::DataFileState& file);
void ModifyRecord(const session::DataFileState& file);
void DeleteRecord(const session::DataFileState& file);

}  // namespace editing
