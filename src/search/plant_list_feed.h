// How the searches and the list commands reach the Plant List: only by broadcasts to its
// window, which owns every change to the names (views/plant_list_window.h).
//   ListIsEmpty    no file open, or no name listed
//   SendToList     a broadcast (cmListAddName with a name, cmListClear, ...) to the window
//   ListHooks      scan hooks that list every name found, stop on the framework's low-memory
//                  test and, with a progress notice, show the running count in it
//   WarnIfStopped  the warning for a scan that low memory stopped
#pragma once

#include <cstdint>
#include <string>

#include "search/name_scan.h"
#include "session/program_state.h"

namespace views {
class ProgressNotice;
}

namespace search {

bool ListIsEmpty(const session::DataFileState& file);
void SendToList(const session::DataFileState& file, std::uint16_t command, const std::string* name = nullptr);
ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress);
void WarnIfStopped(ScanEnd end);

}  // namespace search
