// The Utility menu's file maintenance on the open data file (enabled only then). Each asks
// first and goes on only on OK; the table layer reports its own failures (error halting is
// on while a file is open).
//   RebuildIndexCommand  "Rebuild the index?", then the name index is built anew from all
//                        records under a notice. The new index replaces the old one only
//                        when it is whole.
//   UndeleteCommand      "Undelete deleted records?", then the deleted-record filter goes
//                        off (and stays off until a file is opened again) and every record
//                        marked deleted is recalled, its name added to the Plant List.
//   PackCommand          a warning that cannot cancel, then "Pack the database?"; the
//                        records marked deleted are removed under a notice, the index is
//                        rebuilt and the Plant List redraws its counts. The packed table
//                        replaces the file, so the open file's lock is taken on it anew.
//   RecallDeleted        Undelete's work without a screen: each record recalled, in name
//                        order, has its name (full width) given to restored; all are
//                        committed together at the end.
#pragma once

#include <functional>
#include <string>

#include "session/program_state.h"
#include "store/table/layer_state.h"

namespace datafile {

void RebuildIndexCommand(const session::DataFileState& file);
void UndeleteCommand(const session::DataFileState& file);
void PackCommand(session::DataFileState& file);

[[nodiscard]] store::table::TableCode RecallDeleted(const std::function<void(const std::string& name)>& restored);

}  // namespace datafile
