// The Search menu's text searches and the Edit menu's list commands, on the open data
// file (they are enabled only then). Each search asks for a key in an input box (Cancel
// or an empty key ends it), shows a progress window with the count of records found while
// it scans, and adds the names found to the Plant List; it never empties the list first.
//   SearchPlantName   names that begin with the key, through the index
//   SearchCommonName, SearchFamily, SearchNotes   the key anywhere in that field, any case
//   ShowAllNames      empties the list, then lists every visible record under a notice
//   CutName           removes the focused name from the list (the record stays)
//   ClearList         empties the list
// A scan that finds the framework's memory reserve in use stops with a warning and keeps
// what it added.
#pragma once

namespace search {

void SearchPlantName();
void SearchCommonName();
void SearchFamily();
void SearchNotes();
void ShowAllNames();
void CutName();
void ClearList();

}  // namespace search
