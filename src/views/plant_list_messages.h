// How the commands reach the open data file's Plant List: by broadcasts to its window,
// which owns every change to the names (plant_list_window.h), and by reading its state.
//   ListIsEmpty       no file open, or no name listed
//   SendToPlantList   a broadcast to the window (cmListAddName with a name, cmListClear,
//                     cmListCutFocused, cmListChanged); nothing without a window
//   FocusedPlantName  the highlighted name, empty when there is none
//   ShowSearchResult  tells the window how many names a search found (cmListSearchResult)
#pragma once

#include <cstdint>
#include <string>

#include "session/program_state.h"

namespace views {

bool ListIsEmpty(const session::DataFileState& file);
void SendToPlantList(const session::DataFileState& file, std::uint16_t command, const std::string* name = nullptr);
std::string FocusedPlantName(const session::DataFileState& file);
void ShowSearchResult(const session::DataFileState& file, std::int64_t found);

}  // namespace views
