/*
 * Searches the name catalogue while the user types and lists the plants chosen. Poll drives it:
 * called at the start and after each event, it fetches the catalogue once that has been read,
 * takes a finished search and starts one when the typed text differs from the text shown. One
 * search is under way at a time, and a result for outdated text is dropped. Before a choice is
 * taken, Settle waits until the list belongs to the typed text. The dialog writes the chosen names
 * into its caller's vector, and FindByAnyName puts them into the Plant List.
 */
#include "search/any_name_find.h"

#include <chrono>
#include <system_error>

#include "framework/controls.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/program.h"
#include "framework/scroll_bar.h"
#include "platform/blanks.h"
#include "platform/parallel_read.h"
#include "session/commands.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "views/window_messages.h"

namespace search {
namespace {

constexpr int kNameColumn = 34;  // the width of the plant name in a row

// The label before a match in a field other than the plant name.
std::string_view FieldLabel(int field) {
    switch (field) {
        case store::kCommonNameField: return "Common: ";
        case store::kFamilyField: return "Family: ";
        case store::kIdCodeField: return "ID code: ";
        default: return "";
    }
}

// Field `field` of record n without its trailing blanks (empty when it cannot be read).
std::string FieldOf(std::uint32_t n, int field) {
    std::string text;
    if (store::table::ReadFieldText(n, field, &text) != 0) return {};
    return std::string(platform::TrimBlanksRight(text));
}

// Home and End are not among these keys, so they stay with the input line.
bool MovesInList(std::uint16_t keyCode) {
    return keyCode == kbUp || keyCode == kbDown || keyCode == kbPgUp || keyCode == kbPgDn || keyCode == kbCtrlPgUp ||
           keyCode == kbCtrlPgDn;
}

}  // namespace

TFoundList::TFoundList(const TRect& bounds, TScrollBar* vScrollBar) : TListViewer(bounds, vScrollBar) {}

std::string TFoundList::GetText(int item, int maxChars) const {
    if (item < 0 || static_cast<std::size_t>(item) >= rows_.size()) return {};
    return rows_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxChars));
}

// Both vectors run in parallel: names[i] must be the plant of rows[i], since a choice takes the
// name by the row's index.
void TFoundList::Show(std::vector<std::string> rows, std::vector<std::string> names) {
    rows_ = std::move(rows);
    names_ = std::move(names);
    // Back to the first row, the best match, before the range changes: the old position may lie
    // beyond a shorter list.
    topItem = 0;
    focused = 0;
    SetRange(static_cast<int>(rows_.size()));
    DrawView();
}

TAnyNameDialog::TAnyNameDialog(store::NameCatalogueReader& reader, std::vector<std::string>* chosen)
    : TDialog(TRect(2, 1, 78, 21), "Find By Any Name"), reader_(reader), chosen_(chosen) {
    options |= ofCentered;
    line_ = Insert(std::make_unique<TInputLine>(TRect(3, 3, 56, 4), store::kPlantNameWidth));
    line_->helpCtx = session::hcAnyNameText;
    Insert(std::make_unique<TLabel>(TRect(2, 2, 40, 3), "~T~ype part of any name:", line_));
    status_ = Insert(std::make_unique<TStaticText>(TRect(3, 4, 73, 5), ""));
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(72, 6, 73, 16)));
    list_ = Insert(std::make_unique<TFoundList>(TRect(3, 6, 72, 16), bar));
    list_->helpCtx = session::hcAnyNameText;
    Insert(std::make_unique<TButton>(TRect(14, 17, 24, 19), "~L~ist", cmOK, bfDefault))->helpCtx = session::hcOkButton;
    Insert(std::make_unique<TButton>(TRect(26, 17, 46, 19), "List ~a~ll shown", session::cmListAllShown, bfNormal))
        ->helpCtx = session::hcListAllShownButton;
    Insert(std::make_unique<TButton>(TRect(48, 17, 58, 19), "~C~ancel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    line_->Select();
    // Gives the status line its first text, or takes the catalogue at once if it has been read
    // already.
    Poll();
}

// A search still under way ends before the dialog goes (the future waits for it).
TAnyNameDialog::~TAnyNameDialog() = default;

std::string TAnyNameDialog::Typed() const { return line_->data; }

void TAnyNameDialog::SetStatus(const std::string& text) {
    // Poll comes by after each event, mostly with the same text, so an unchanged line is not drawn
    // again.
    if (status_->text == text) return;
    status_->text = text;
    status_->DrawView();
}

void TAnyNameDialog::Start(const std::string& text) {
    searching_ = text;
    SetStatus("Searching...");
    // The driver outlives the dialog, which waits for the search before it goes.
    TScreenDriver* driver = TProgram::application ? &TProgram::application->Driver() : nullptr;
    // The search gets its own share of the catalogue and a folded copy of the text, and touches no
    // member of the dialog, so typing can go on meanwhile.
    auto search = [catalogue = catalogue_, folded = store::FoldText(text), driver] {
        store::NameMatches matches = catalogue->Find(folded, kAnyNameShown, platform::PassThreads());
        if (driver) driver->Wake();
        return matches;
    };
    try {
        // search is passed as a copy, so it can still be called below when the launch throws.
        search_ = std::async(std::launch::async, search);
    } catch (const std::system_error&) {
        // No thread to be had: the search runs here and now.
        std::promise<store::NameMatches> done;
        // The future is ready at once, and the next Poll takes the result as it would from a
        // thread.
        done.set_value(search());
        search_ = done.get_future();
    }
}

void TAnyNameDialog::ShowResult(const store::NameMatches& matches) {
    std::vector<std::string> rows;
    std::vector<std::string> names;
    for (const store::NameMatch& match : matches.best) {
        std::string name = FieldOf(match.record, store::kNameField);
        std::string row = name;
        if (match.field != store::kNameField) {
            // resize pads or cuts: a name of 20 characters gets 14 blanks, one of 40 loses its
            // last 6. The full name still goes into names.
            row.resize(kNameColumn, ' ');
            row += ' ';
            row += FieldLabel(match.field);
            row += FieldOf(match.record, match.field);
        }
        rows.push_back(std::move(row));
        names.push_back(std::move(name));
    }
    list_->Show(std::move(rows), std::move(names));
    // count covers all matches, best only those kept: 250 matches with 100 kept give "250 plants
    // found, the best 100 shown."
    if (matches.count == 0) {
        SetStatus("No plant found.");
    } else if (matches.count == 1) {
        SetStatus("1 plant found.");
    } else if (matches.count <= matches.best.size()) {
        SetStatus(std::to_string(matches.count) + " plants found.");
    } else {
        SetStatus(std::to_string(matches.count) + " plants found, the best " + std::to_string(matches.best.size()) +
                  " shown.");
    }
}

void TAnyNameDialog::Poll() {
    if (!catalogue_) {
        catalogue_ = reader_.Catalogue();
        if (!catalogue_) {
            SetStatus(reader_.Failure() ? "The names of this file cannot be read." : "Reading the names...");
            return;
        }
    }
    if (search_.valid()) {
        // A wait of zero only asks. While a search runs nothing new is started, even if the text
        // has changed.
        if (search_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // get leaves search_ invalid, which marks that no search is under way.
        const store::NameMatches matches = search_.get();
        // If "ros" finishes after "rosa" was typed, its result is dropped here and the search for
        // "rosa" starts below.
        if (searching_ == Typed()) {
            shown_ = searching_;
            anyShown_ = true;
            ShowResult(matches);
            return;
        }
    }
    const std::string text = Typed();
    // anyShown_ is needed because shown_ and the input line both start empty: without it the first
    // pass would take the empty text as already shown.
    if (anyShown_ && text == shown_) return;
    if (platform::TrimBlanksRight(text).empty()) {
        // The text is kept with its blanks, so that it equals Typed() on the next pass and ends
        // the loop in Settle.
        shown_ = text;
        anyShown_ = true;
        list_->Show({}, {});
        SetStatus("Type any part of a plant name, common name, family or ID code.");
        return;
    }
    Start(text);
}

void TAnyNameDialog::Settle() {
    // Without a catalogue no search can start, so there would be nothing to wait for and the loop
    // would spin.
    if (!catalogue_) return;
    // With "ros" under way and "rosa" typed, the first round waits for "ros", drops it and starts
    // "rosa"; the second waits for that and shows it.
    while (!anyShown_ || shown_ != Typed()) {
        if (search_.valid()) search_.wait();
        Poll();
    }
}

void TAnyNameDialog::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && current == line_ && MovesInList(event.keyCode)) {
        list_->HandleEvent(event);
    }
    const bool choose = event.what == evCommand && (event.command == cmOK || event.command == session::cmListAllShown);
    const bool picked = event.what == evBroadcast && event.command == cmListItemSelected;
    if (choose || picked) {
        // Enter pressed right after typing must choose from the matches of the new text, not from
        // the list still on the screen.
        Settle();
        const std::vector<std::string>& names = list_->Names();
        chosen_->clear();
        if (event.command == session::cmListAllShown) {
            *chosen_ = names;
        } else if (list_->focused >= 0 && static_cast<std::size_t>(list_->focused) < names.size()) {
            chosen_->push_back(names[static_cast<std::size_t>(list_->focused)]);
        }
        // A row picked in the list ends the dialog as List would. cmOK itself is left to TDialog
        // below, while cmListAllShown is ended here.
        if (!choose) {
            EndModal(cmOK);
            ClearEvent(event);
        } else if (event.command == session::cmListAllShown) {
            EndModal(event.command);
            ClearEvent(event);
        }
    }
    TDialog::HandleEvent(event);
    // Comes after the base class, so that a key just typed is already in the input line.
    Poll();
}

void FindByAnyName(const session::DataFileState& file) {
    if (!file.IsOpen()) return;
    store::NameCatalogueReader& reader = file.open->anyNames;
    reader.Refresh(store::table::DbfName());
    // The dialog is handed over to ExecDialog, so the names go into a vector that stays here.
    std::vector<std::string> chosen;
    const std::uint16_t result = session::ExecDialog(std::make_unique<TAnyNameDialog>(reader, &chosen));
    // List with no match ends with cmOK and an empty vector: nothing is listed and the highlight
    // stays.
    if (result == cmCancel) return;
    for (const std::string& name : chosen) views::ListName(file, name);
    // The highlight goes to the plant found, also when it was listed already.
    if (!chosen.empty()) views::FocusListedName(file, chosen.front());
}

}  // namespace search
