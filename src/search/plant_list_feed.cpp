#include "search/plant_list_feed.h"

#include "framework/memory.h"
#include "framework/msgbox.h"
#include "session/commands.h"
#include "views/notice_windows.h"
#include "views/plant_list_messages.h"

namespace search {

ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress) {
    ScanHooks hooks;
    hooks.lowMemory = [] { return LowMemory(); };
    hooks.addName = [&file](const std::string& name) { views::SendToPlantList(file, session::cmListAddName, &name); };
    if (progress) hooks.showCount = [progress](std::int64_t count) { progress->Show(count); };
    return hooks;
}

void WarnIfStopped(ScanEnd end) {
    if (end == ScanEnd::LowMemory) {
        messageBox("Search operation stopped due to low memory.  Use caution!", mfWarning | mfOKButton);
    }
}

}  // namespace search
