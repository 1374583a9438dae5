// How the commands reach the open data file's two windows: typed broadcasts to the Plant
// List, which owns every change to the names (plant_list_window.h), and to the Record
// Display (record_display_window.h), and reading the list's state. Without an open file or
// without the window a broadcast goes nowhere.
//   ListIsEmpty       no file open, or no name listed
//   FocusedPlantName  the highlighted name, empty when there is none
//   MarkedPlantNames  the marked names, in the list's order
//   ListName          the name listed (cmListAddName)
//   FocusListedName   the highlight on that name, when it is listed
//   ListNames         a batch listed with one redraw (cmListAddNames)
//   CutFocusedName    the highlighted name taken off the list (cmListCutFocused)
//   ClearPlantList    every name taken off (cmListClear)
//   RedrawListCounts  the information pane drawn again, after the file's records changed
//                     (cmListChanged)
//   ShowSearchResult  the information pane tells how many names a search found
//                     (cmListSearchResult)
//   ShowRecordOf      the record of the name appended to the Record Display (cmShowRecord)
//   BeginListCommand  a command begins: its first change to the list is what Undo reverts
//   UndoListChange    the list as it stood before the last command that changed it, with
//                     its focused name; a second Undo redoes the change
//   ForgetListUndo    lets go of that list (the file is closing)
//   ListIdle          the program is idle: a lapsed type-ahead text leaves the pane
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/program_state.h"

namespace views {

bool ListIsEmpty(const session::DataFileState& file);
std::string FocusedPlantName(const session::DataFileState& file);
std::vector<std::string> MarkedPlantNames(const session::DataFileState& file);

void ListName(const session::DataFileState& file, const std::string& name);
void FocusListedName(const session::DataFileState& file, std::string_view name);
void ListNames(const session::DataFileState& file, std::span<const std::string_view> names);
void CutFocusedName(const session::DataFileState& file);
void ClearPlantList(const session::DataFileState& file);
void RedrawListCounts(const session::DataFileState& file);
void ShowSearchResult(const session::DataFileState& file, std::int64_t found);
void ShowRecordOf(const session::DataFileState& file, const std::string& name);
void BeginListCommand(const session::DataFileState& file);
void UndoListChange(const session::DataFileState& file);
void ForgetListUndo(const session::DataFileState& file);
void ListIdle(const session::DataFileState& file);

}  // namespace views
