// The Search menu's text searches and the Edit menu's list commands, on the open data
// file (they are enabled only then). Each search asks for a key in an input box (Cancel
// or an empty key ends it), shows a progress window with the count of records found while
// it scans, and adds the names found to the Plant List; it never empties the list first.
// Then it says how many it found, or "No matching plants found." (plant_list_feed.h).
// The key's double quotes become back-quotes, as the record form stores the field (all but
// the family), so a name typed as it was entered is found.
//   SearchPlantName   names that begin with the key, through the index
//   SearchCommonName, SearchFamily, SearchNotes   the key anywhere in that field, any case
//   ShowAllNames      empties the list, then lists every visible record under a notice
//   CutName           removes the focused name from the list (the record stays)
//   ClearList         empties the list
// A scan that finds the framework's memory reserve in use stops with a warning and keeps
// what it added. Each takes the open data file from the program state (they only read it).
#pragma once

#include "session/program_state.h"

namespace search {

void SearchPlantName(const session::DataFileState& file);
void SearchCommonName(const session::DataFileState& file);
void SearchFamily(const session::DataFileState& file);
void SearchNotes(const session::DataFileState& file);
void ShowAllNames(const session::DataFileState& file);
void CutName(const session::DataFileState& file);
void ClearList(const session::DataFileState& file);

}  // namespace search
