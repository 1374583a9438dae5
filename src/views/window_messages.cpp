/*
 * Carries requests to the open data file's windows in two ways. Changes to the list and search
 * results go out as broadcasts, handled before message returns; focus moves, undo calls and
 * questions about the focused or marked names go straight to the window that holds them. With no
 * file open, requests do nothing and questions are answered as for an empty list.
 */
#include "views/window_messages.h"

#include "session/commands.h"
#include "views/plant_list_window.h"
#include "views/record_display_window.h"

namespace views {
namespace {

// The broadcast to the Plant List; info, when given, must live until it returns.
void ToPlantList(const session::DataFileState& file, std::uint16_t command, const void* info = nullptr) {
    if (file.IsOpen()) message(file.open->plantListWindow, evBroadcast, command, const_cast<void*>(info));
}

// Null when no file is open and also when the window is absent or of another type, so callers need
// one test.
TPlantListWindow* PlantList(const session::DataFileState& file) {
    return file.IsOpen() ? dynamic_cast<TPlantListWindow*>(file.open->plantListWindow) : nullptr;
}

}  // namespace

bool ListIsEmpty(const session::DataFileState& file) { return !file.IsOpen() || file.open->names.Count() == 0; }

std::string FocusedPlantName(const session::DataFileState& file) {
    const TPlantListWindow* window = PlantList(file);
    return window ? window->ListBox->FocusedName() : std::string();
}

// The result holds strings of its own, so it stays valid while the caller cuts names from the
// list.
std::vector<std::string> MarkedPlantNames(const session::DataFileState& file) {
    if (!file.IsOpen()) return {};
    const auto* window = dynamic_cast<const TPlantListWindow*>(file.open->plantListWindow);
    return window ? window->ListBox->Marks().InListOrder(file.open->names) : std::vector<std::string>();
}

void ListName(const session::DataFileState& file, const std::string& name) {
    ToPlantList(file, session::cmListAddName, &name);
}

void FocusListedName(const session::DataFileState& file, std::string_view name) {
    if (TPlantListWindow* window = PlantList(file)) window->FocusName(name);
}

// info is the address of the span itself, not of its first name, which is the form cmListAddNames
// expects.
void ListNames(const session::DataFileState& file, std::span<const std::string_view> names) {
    ToPlantList(file, session::cmListAddNames, &names);
}

void CutFocusedName(const session::DataFileState& file) { ToPlantList(file, session::cmListCutFocused); }
void ClearPlantList(const session::DataFileState& file) { ToPlantList(file, session::cmListClear); }
void RedrawListCounts(const session::DataFileState& file) { ToPlantList(file, session::cmListChanged); }
void ShowSearchResult(const session::DataFileState& file, std::int64_t found) {
    ToPlantList(file, session::cmListSearchResult, &found);
}

void ShowRecordOf(const session::DataFileState& file, const std::string& name) {
    if (file.IsOpen()) SendShowRecord(file.open->recordDisplayWindow, name);
}

// Call this before the command's first change to the list; otherwise the mark left by the previous
// command still stands, and one Undo would revert both.
void BeginListCommand(const session::DataFileState& file) {
    if (TPlantListWindow* window = PlantList(file)) window->BeginCommand();
}

void UndoListChange(const session::DataFileState& file) {
    if (TPlantListWindow* window = PlantList(file)) window->UndoLastChange();
}

// This must run while the file still counts as open, since PlantList finds no window afterwards.
void ForgetListUndo(const session::DataFileState& file) {
    if (TPlantListWindow* window = PlantList(file)) window->ForgetUndo();
}

void ListIdle(const session::DataFileState& file) {
    if (TPlantListWindow* window = PlantList(file)) window->ListBox->ClearLapsedText();
}

}  // namespace views
