/*
 * Passes commands to the Plant List and reads its state, testing IsOpen before file.open is
 * followed.
 */
#include "views/plant_list_messages.h"

#include "session/commands.h"
#include "views/plant_list_window.h"

namespace views {

bool ListIsEmpty(const session::DataFileState& file) { return !file.IsOpen() || file.open->names.Count() == 0; }

void SendToPlantList(const session::DataFileState& file, std::uint16_t command, const std::string* name) {
    if (file.IsOpen() && file.open->plantListWindow) {
        // The cast is needed because a message carries a plain void pointer; the window reads the
        // name as const.
        message(file.open->plantListWindow, evBroadcast, command, const_cast<std::string*>(name));
    }
}

void ShowSearchResult(const session::DataFileState& file, std::int64_t found) {
    if (file.IsOpen() && file.open->plantListWindow) {
        // Points at this function's own parameter, so a receiver must copy the number during the
        // call.
        message(file.open->plantListWindow, evBroadcast, session::cmListSearchResult, &found);
    }
}

std::string FocusedPlantName(const session::DataFileState& file) {
    if (!file.IsOpen()) return {};
    const auto* window = dynamic_cast<const TPlantListWindow*>(file.open->plantListWindow);
    return window ? window->ListBox->FocusedName() : std::string();
}

}  // namespace views
