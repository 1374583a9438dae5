// How the scans feed the Plant List (through views/plant_list_messages.h).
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

ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress);
void WarnIfStopped(ScanEnd end);

}  // namespace search
