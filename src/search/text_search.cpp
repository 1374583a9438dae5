#include "search/text_search.h"

#include <functional>
#include <string>
#include <vector>

#include "framework/input_box.h"
#include "search/name_scan.h"
#include "search/plant_list_feed.h"
#include "session/text.h"
#include "store/record_schema.h"
#include "views/notice_windows.h"
#include "views/window_messages.h"

namespace search {
namespace {

// The limit applies to the field searches too, so a Notes key can be no longer than a plant name.
constexpr std::size_t kMaxKeyLength = store::kPlantNameWidth;  // as long as a plant name

// The key typed into the input box "Search <what>", or empty for Cancel.
std::string AskKey(const std::string& title) {
    std::string key;
    if (inputBox(title, "Enter a search key:", key, kMaxKeyLength) != cmOK) return {};
    return key;
}

// How the record form stores a field's text: it turns double quotes into back-quotes in
// every field but the family (and the ID code, which is not searched).
enum class Stored { AsTyped, BackQuoted };

// Asks for the key under title, then runs scan with it while the progress notice "Scanning
// <what>" counts the records found, and reports what it found. A key with a double quote in
// a field the form back-quotes is looked for both as typed (an import stores quotes as they
// came) and converted as the form stores the field.
void SearchWithKey(const session::DataFileState& file, const std::string& title, const std::string& what, Stored stored,
                   const std::function<ScanEnd(const std::string& key, const ScanHooks&)>& scan) {
    const std::string typed = AskKey(title);
    if (typed.empty()) return;
    std::vector<std::string> keys{typed};
    if (stored == Stored::BackQuoted && session::BackQuoted(typed) != typed) keys.push_back(session::BackQuoted(typed));
    ScanEnd end = ScanEnd::Complete;
    std::int64_t found = 0;
    {
        views::ProgressNotice progress("Scanning " + what, "Records found:");
        PlantListFeed feed(file, &progress);
        for (const std::string& key : keys) {
            end = scan(key, feed.Hooks());
            if (end != ScanEnd::Complete) break;
        }
        found = feed.Given();
    }
    WarnIfStopped(end);
    if (end == ScanEnd::Complete) ReportFound(file, found, "Check the spelling, or try a shorter key.");
}

void SearchField(const session::DataFileState& file, const std::string& what, int field) {
    const Stored stored = field == store::kFamilyField ? Stored::AsTyped : Stored::BackQuoted;
    SearchWithKey(file, "Search " + what, what, stored, [field](const std::string& key, const ScanHooks& hooks) {
        return AddNamesContaining(field, key, hooks);
    });
}

}  // namespace

void SearchPlantName(const session::DataFileState& file) {
    SearchWithKey(file, "Search By Plant Name", "Plant Names", Stored::BackQuoted, AddNamesWithPrefix);
}

void SearchCommonName(const session::DataFileState& file) { SearchField(file, "Common Name", store::kCommonNameField); }
void SearchFamily(const session::DataFileState& file) { SearchField(file, "Family", store::kFamilyField); }
void SearchNotes(const session::DataFileState& file) { SearchField(file, "Notes", store::kNotesField); }

void ShowAllNames(const session::DataFileState& file) {
    if (!views::ListIsEmpty(file)) views::ClearPlantList(file);
    ScanEnd end;
    {
        views::MessageNotice notice("Please wait... Loading complete list.");
        PlantListFeed feed(file, nullptr);
        end = AddAllNames(feed.Hooks());
    }
    WarnIfStopped(end);
}

void CutName(const session::DataFileState& file) {
    if (!views::FocusedPlantName(file).empty()) views::CutFocusedName(file);
}

void ClearList(const session::DataFileState& file) {
    if (!views::ListIsEmpty(file)) views::ClearPlantList(file);
}

}  // namespace search
