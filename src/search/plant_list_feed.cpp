#include "search/plant_list_feed.h"

#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/window.h"
#include "session/commands.h"
#include "views/notice_windows.h"

namespace search {

bool ListIsEmpty(const session::DataFileState& file) { return !file.IsOpen() || file.open->names.Count() == 0; }

void SendToList(const session::DataFileState& file, std::uint16_t command, const std::string* name) {
    if (file.IsOpen() && file.open->plantListWindow) {
        message(file.open->plantListWindow, evBroadcast, command, const_cast<std::string*>(name));
    }
}

ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress) {
    ScanHooks hooks;
    hooks.lowMemory = [] { return LowMemory(); };
    hooks.addName = [&file](const std::string& name) { SendToList(file, session::cmListAddName, &name); };
    if (progress) hooks.showCount = [progress](std::int64_t count) { progress->Show(count); };
    return hooks;
}

void WarnIfStopped(ScanEnd end) {
    if (end == ScanEnd::LowMemory) {
        messageBox("Search operation stopped due to low memory.  Use caution!", mfWarning | mfOKButton);
    }
}

}  // namespace search
