// cmImport, on the open data file (enabled only then): records from another file are
// appended to the data file, as they come (no duplicate check; the Plant List does not
// take the new names). First the question whether to back up the data file: Yes copies
// it to NAME.DBK beside it (byte for byte, with its date and time, replacing an older
// backup), No goes on, Cancel ends. Then the format and the file (format_dialog.h); a
// missing file, of any format, gives "NAME.EXT does not exist. Try again.", and the file
// dialog opens again on the name (not the backup question; session/file_choice.h).
//   text   each line that holds a value becomes a record (delimited_reader.h)
//          under the progress window "Importing Records", which counts the records
//          appended
//   .DBF   a table whose field 1 is not named like the data file's (a table of the other
//          data kind) is refused with a warning; else all its records are appended under
//          the notice "Please wait...Importing .DBF records."
// The index is built once after the records are appended (import_records.h). Failures
// (the backup, opening or reading the file, appending) are shown in the DBFError box; a
// failed backup ends the command before anything is imported. At the end, also after a
// Cancel, the Plant List window gets cmListChanged so that its record count is redrawn.
#pragma once

#include "session/program_state.h"

namespace interchange {

void ImportRecords(const session::DataFileState& file);

}  // namespace interchange
