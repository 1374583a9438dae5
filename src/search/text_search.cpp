#include "search/text_search.h"

#include <functional>
#include <string>

#include "session/commands.h"
#include "session/program_state.h"
#include "framework/input_box.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "search/name_scan.h"
#include "store/record_schema.h"
#include "views/notice_windows.h"
#include "views/plant_list_window.h"

namespace search {
namespace {

constexpr std::size_t kMaxKeyLength = 50;

bool ListIsEmpty() { return !session::NameList || session::NameList->Count() == 0; }

void SendToList(std::uint16_t command, const std::string* name = nullptr) {
    if (session::PlantListWindow) {
        message(session::PlantListWindow, evBroadcast, command, const_cast<std::string*>(name));
    }
}

ScanHooks ListHooks(views::ProgressNotice* progress) {
    ScanHooks hooks;
    hooks.lowMemory = [] { return LowMemory(); };
    hooks.addName = [](const std::string& name) { SendToList(session::cmListAddName, &name); };
    if (progress) hooks.showCount = [progress](std::int64_t count) { progress->Show(count); };
    return hooks;
}

void WarnIfStopped(ScanEnd end) {
    if (end == ScanEnd::LowMemory) {
        messageBox("Search operation stopped due to low memory.  Use caution!", mfWarning | mfOKButton);
    }
}

// The key typed into the input box "Search <what>", or empty for Cancel.
std::string AskKey(const std::string& title) {
    std::string key;
    if (inputBox(title, "Enter a search key:", key, kMaxKeyLength) != cmOK) return {};
    return key;
}

// Asks for the key under title, then runs scan with it while the progress notice
// "Scanning <what>" counts the records found.
void SearchWithKey(const std::string& title, const std::string& what,
                   const std::function<ScanEnd(const std::string& key, const ScanHooks&)>& scan) {
    const std::string key = AskKey(title);
    if (key.empty()) return;
    ScanEnd end;
    {
        views::ProgressNotice progress("Scanning " + what, "Records found:");
        end = scan(key, ListHooks(&progress));
    }
    WarnIfStopped(end);
}

void SearchField(const std::string& what, int field) {
    SearchWithKey("Search " + what, what, [field](const std::string& key, const ScanHooks& hooks) {
        return AddNamesContaining(field, key, hooks);
    });
}

}  // namespace

void SearchPlantName() { SearchWithKey("Search By Plant Name", "Plant Names", AddNamesWithPrefix); }

void SearchCommonName() { SearchField("Common Name", store::kCommonNameField); }
void SearchFamily() { SearchField("Family", store::kFamilyField); }
void SearchNotes() { SearchField("Notes", store::kNotesField); }

void ShowAllNames() {
    if (!ListIsEmpty()) SendToList(session::cmListClear);
    ScanEnd end;
    {
        views::MessageNotice notice("Please wait... Loading complete list.");
        end = AddAllNames(ListHooks(nullptr));
    }
    WarnIfStopped(end);
}

void CutName() {
    const auto* window = dynamic_cast<views::TPlantListWindow*>(session::PlantListWindow);
    if (!ListIsEmpty() && window && !window->ListBox->FocusedName().empty()) SendToList(session::cmListCutFocused);
}

void ClearList() {
    if (!ListIsEmpty()) SendToList(session::cmListClear);
}

}  // namespace search
