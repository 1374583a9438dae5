/*
 * Keeps the list of plant names on screen: a list box, an info pane below it and one step of undo.
 * Broadcasts from commands reach TPlantListWindow::HandleEvent, whose methods change the names,
 * and each change made here ends in Update, which brings marks, range and pane into line. Window,
 * box and pane work on the same collection, which must outlive them. The state before a command's
 * first change is saved, and UndoLastChange swaps it with the present one. In the list box, keys
 * become type-ahead, marks or a request to show a record.
 */
#include "views/plant_list_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "framework/keys.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/scroll_bar.h"
#include "framework/string_collection.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "session/commands.h"
#include "session/help_contexts.h"
#include "session/text.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/layer_state.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "views/record_display_window.h"

namespace views {

using session::cmListAddName;
using session::cmListAddNames;
using session::cmListChanged;
using session::cmListClear;
using session::cmListCutFocused;
using session::cmListSearchResult;

namespace {

constexpr char kCarriageReturn = 13;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kCheckMark = 0xFB;  // √

// A list this wide or wider shows the common names in a column of their own at its right.
constexpr int kCommonNamesFrom = 57;
constexpr std::size_t kCommonNameColumn = 24;

// Cuts or pads to exactly width characters. The width must not be negative, as the cast would turn
// it into a huge size.
std::string FittedTo(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// The table layer's status as a command left it, put back after a lookup of the screen's
// own, so that drawing never changes what the command reads afterwards.
class LayerStatusKept {
public:
    LayerStatusKept() : code_(store::table::ErrorCode()), message_(store::table::ErrorMessage()) {}
    // Taking the message throws away whatever the lookup left. A saved code of 0 needs no report,
    // as the cleared state is already the right one.
    ~LayerStatusKept() {
        store::table::ClearErrorCode();
        static_cast<void>(store::table::TakeErrorMessage());
        if (code_ != 0) store::table::ReportError(code_, message_);
    }
    LayerStatusKept(const LayerStatusKept&) = delete;
    LayerStatusKept& operator=(const LayerStatusKept&) = delete;

private:
    store::ErrorHaltOff haltOff_;  // made first, gone last: the status is put back with halting off
    store::table::TableCode code_;
    std::string message_;
};

// The common name of the record a listed name stands for, found through the index without
// moving the table or touching the record buffer; empty when there is none.
std::string CommonNameOf(const std::string& name) {
    // Must come before the lookups, so that the early returns below also put the status back.
    const LayerStatusKept kept;
    store::table::RecordNumber record = 0;
    std::string common;
    if (store::index::FindRecord(platform::UpCaseText(name), &record) != 0 || record == 0) return {};
    if (store::table::ReadFieldText(record, store::kCommonNameField, &common) != 0) return {};
    return session::TrimText(common);
}

}  // namespace

// The area current at this moment is remembered as the one with the plant table, so the box must
// be made while that area is selected. An empty clock is replaced by the platform's.
TPlantListBox::TPlantListBox(const TRect& bounds, TScrollBar* vScrollBar, TView* recordDisplay, Clock clock)
    : TListBox(bounds, vScrollBar),
      recordDisplay_(recordDisplay),
      clock_(clock ? std::move(clock) : Clock(platform::ClockMs)),
      dataArea_(store::table::CurrentArea()) {
    helpCtx = session::hcPlantList;
}

// Gives an empty string without a list or with the focus outside it. The name is cut to the width
// of the table's name field, so it can be shorter than the listed text.
std::string TPlantListBox::FocusedName() const {
    const TStringCollection* names = List();
    if (!names || names->Count() == 0 || focused < 0 || static_cast<std::size_t>(focused) >= names->Count()) {
        return {};
    }
    return names->At(static_cast<std::size_t>(focused)).substr(0, store::kPlantNameWidth);
}

void TPlantListBox::ShowFocusedRecord() {
    const std::string name = FocusedName();
    if (!name.empty()) SendShowRecord(recordDisplay_, name);
}

std::string TPlantListBox::GetText(int item, int maxChars) const {
    std::string text = TListBox::GetText(item, maxChars);
    if (size.x < kCommonNamesFrom) return text;
    // At a width of 57 the name gets 57 - 1 - 24 - 1 = 31 columns; with the blank and 24 for the
    // common name that makes 56, one less than the box.
    const int nameWidth = size.x - 1 - static_cast<int>(kCommonNameColumn) - 1;
    // While a command works in another area (an export's table) the names stand alone.
    const std::string common = store::table::CurrentArea() == dataArea_ ? CommonNameOf(text) : std::string();
    // The lookup above used the text before this cut, so a long name still finds its record.
    text = FittedTo(text.substr(0, static_cast<std::size_t>(nameWidth)), nameWidth) + " " + common;
    return text.substr(0, static_cast<std::size_t>(maxChars));
}

void TPlantListBox::Draw() {
    TListBox::Draw();
    // The marks in the first column, in the colour of their row.
    const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    // Stops at the last row or the last name, whichever comes first, so At is not asked for a name
    // past the end.
    for (int y = 0; y < size.y && topItem + y < range; ++y) {
        const int item = topItem + y;
        if (!marks_.Has(List()->At(static_cast<std::size_t>(item)))) continue;
        TDrawBuffer mark(1);
        // The row's colour is chosen again here: 3 for the focused name and 1 for others while the
        // list is active, 4 and 2 while it is not.
        mark.MoveChar(0, kCheckMark, GetColor(item == focused ? (active ? 3 : 4) : (active ? 1 : 2)), 1);
        WriteLine(0, y, 1, 1, mark);
    }
}

// Marks the full listed name and not FocusedName's cut one, because Draw and KeepListed compare
// full names. The pane is redrawn for its count of marks.
void TPlantListBox::ToggleFocusedMark() {
    if (!List() || focused < 0 || static_cast<std::size_t>(focused) >= List()->Count()) return;
    marks_.Toggle(List()->At(static_cast<std::size_t>(focused)));
    DrawView();
    if (pane_) pane_->DrawView();
}

// Type-ahead sees a key first, so a space typed in the middle of a name joins the text, while a
// space with no text pending toggles the mark. Enter ends the text but is not taken there, so it
// goes on to show the record.
void TPlantListBox::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && TypeAhead(event)) {
        ClearEvent(event);
        return;
    }
    if (event.what == evKeyDown && (event.keyCode == kbIns || event.CharCode() == ' ')) {
        ToggleFocusedMark();
        ClearEvent(event);
        return;
    }
    // A click in the first column, where the check marks stand, toggles the mark. It returns
    // before the double-click test, so it does not show the record.
    if (event.what == evMouseDown && MakeLocal(event.mouse.where).x == 0) {
        TListBox::HandleEvent(event);  // focuses the name clicked
        ToggleFocusedMark();
        return;
    }
    if (event.what == evKeyDown && event.CharCode() == kCarriageReturn) {
        ShowFocusedRecord();
        ClearEvent(event);
        return;
    }
    // Read beforehand, since the base class may clear the event while handling it.
    const bool doubleClick = event.what == evMouseDown && event.mouse.doubleClick;
    TListBox::HandleEvent(event);
    if (doubleClick) ShowFocusedRecord();
}

// Returns true when the key went into the typed text and must go no further. Text gives nothing
// once the typed text has lapsed, so typing tells whether this key continues a search or starts
// one.
bool TPlantListBox::TypeAhead(const TEvent& event) {
    const std::uint32_t now = clock_();
    const bool typing = !typed_.Text(now).empty();
    const auto c = static_cast<std::uint8_t>(event.CharCode());
    // Keys without a character: movement, function and Alt keys.
    const bool noCharacter = c == 0 && event.keyCode != kbNoKey;
    bool taken = false;
    // The character is held unsigned, so code page characters from 128 up pass this test as well.
    if (c > ' ' && c != kDelete) {
        typed_.Type(static_cast<char>(c), now);
        taken = true;
    } else if (c == ' ' && typing) {
        typed_.Type(' ', now);
        taken = true;
    } else if (event.keyCode == kbBack && typing) {
        typed_.Backspace(now);
        taken = true;
    } else if (event.keyCode == kbEsc && typing) {
        typed_.Clear();
        taken = true;
    } else if (noCharacter || c == kCarriageReturn) {
        // Movement keys and Enter end the search but leave taken false, so they still do their
        // usual work.
        typed_.Clear();
    }
    if (taken) FindTyped();
    // Also drawn when a key has just ended the text, so the pane does not go on showing it.
    if (pane_ && (taken || typing)) pane_->DrawView();
    paneShowsText_ = !typed_.Text(now).empty();
    return taken;
}

// Text lapses with time, without an event to redraw the pane. The flag makes this redraw once per
// lapse, so frequent calls cost little.
void TPlantListBox::ClearLapsedText() {
    if (!paneShowsText_ || !TypedText().empty()) return;
    paneShowsText_ = false;
    if (pane_) pane_->DrawView();
}

void TPlantListBox::FindTyped() {
    const std::string_view text = typed_.Text(clock_());
    if (text.empty() || !List()) return;
    // The index is rebuilt when a search needs it and not at each change, so a long run of added
    // names does not pay for a build every time.
    if (indexStale_) {
        index_.Build(*List());
        indexStale_ = false;
    }
    // Without a match the focus stays where it was, and the typed text is kept.
    if (const std::optional<std::size_t> at = index_.First(text)) FocusItemNum(static_cast<int>(*at));
}

TListInfoPane::TListInfoPane(const TRect& bounds, const TStringCollection& names, const TPlantListBox& listBox)
    : TView(bounds), names_(names), listBox_(listBox) {
    // A group hands broadcasts only to views whose mask asks for them; without this the search
    // result sent to the window would not arrive here.
    eventMask |= evBroadcast;
}

void TListInfoPane::Draw() {
    const platform::PathParts file = platform::SplitPath(platform::DiskNameToText(store::table::DbfName()));
    // The last row has one use at a time, in this order: typed text, marks, search result, path.
    // With 3 names marked after a search that found 12 it reads "Marked: 3". A search that found 0
    // is still shown, as -1 stands for no result.
    const std::string rows[4] = {
        " Plant Name List Count: " + std::to_string(names_.Count()),
        " Plant Record File Count: " + std::to_string(store::table::RecCount()),
        " File: " + file.name + file.ext,
        !listBox_.TypedText().empty()   ? " Find: " + std::string(listBox_.TypedText())
        : listBox_.Marks().Count() != 0 ? " Marked: " + std::to_string(listBox_.Marks().Count())
        : searchFound_ >= 0             ? " Last search found: " + std::to_string(searchFound_)
                                        : " Path: " + file.dir,
    };
    const std::uint8_t color = GetColor(1);
    TDrawBuffer line(size.x);
    for (int y = 0; y < size.y && y < 4; ++y) {
        line.MoveChar(0, ' ', color, size.x);
        line.MoveStr(0, FittedTo(rows[y], size.x), color);
        WriteLine(0, y, size.x, 1, line);
    }
}

void TListInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evBroadcast) return;
    if (event.command == cmListChanged) {
        // A changed list makes the old result out of date, so a search must send its count after
        // it has added its names.
        searchFound_ = -1;
        DrawView();
    } else if (event.command == cmListSearchResult && event.info) {
        searchFound_ = *static_cast<const std::int64_t*>(event.info);
        DrawView();
    }
}

TPlantListWindow::TPlantListWindow(store::DataKind kind, TStringCollection& names, TView* recordDisplay,
                                   Clock clock)
    : TDialog(TRect(1, 1, 41, 22),
              kind == store::DataKind::Herbaceous ? "Herbaceous Plant List" : "Landscape Plant List"),
      names_(names) {
    flags = wfMove;
    // The order of these steps matters: the box is given the scroll bar, and the pane a reference
    // to the box, so each must exist before the next is made.
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(38, 1, 39, 16)));
    ListBox = Insert(std::make_unique<TPlantListBox>(TRect(1, 1, 38, 16), bar, recordDisplay, std::move(clock)));
    InfoPane = Insert(std::make_unique<TListInfoPane>(TRect(1, 16, 39, 20), names, *ListBox));
    InfoPane->growMode = gfGrowHiX;  // wider when the window is tiled on a wide desktop
    ListBox->ShowTypedTextIn(InfoPane);
    ListBox->NewList(&names);
    ListBox->Select();
}

void TPlantListWindow::AddName(const std::string& name) {
    if (LowMemory()) {
        messageBox("Name not added to list due to low memory. Use caution!", mfWarning | mfOKButton);
        return;
    }
    const std::string_view one = name;
    ListNames({&one, 1});
    Update();
}

void TPlantListWindow::AddNames(std::span<const std::string_view> names) {
    ListNames(names);
    Update();
}

// The caller must call Update afterwards. The trimmed views point into the caller's text, which
// has to stay valid during the call.
void TPlantListWindow::ListNames(std::span<const std::string_view> names) {
    // A name that trims to nothing would be an empty line that no record belongs to.
    std::vector<std::string_view> trimmed;
    trimmed.reserve(names.size());
    for (std::string_view name : names) {
        if (const std::string_view listed = session::TrimmedView(name); !listed.empty()) trimmed.push_back(listed);
    }
    const auto unlisted = [this](std::string_view name) { return !names_.Search(name, nullptr); };
    // Saved only if at least one name is new; adding names already listed would otherwise replace
    // a useful undo step with an identical list.
    if (!savedThisCommand_ && std::any_of(trimmed.begin(), trimmed.end(), unlisted)) SaveForUndo();
    // In order after every listed name, nothing goes in before the focused name.
    if (names_.AppendInOrder(trimmed)) return;
    // The focus follows its name: every name that goes in before it moves it down a row.
    // A command that fills the list from empty leaves it on the first row.
    std::optional<std::string> focusedName;
    // A negative focus becomes a huge number in the cast and fails the test, as does an empty
    // list.
    if (!fillFromTop_ && static_cast<std::size_t>(ListBox->focused) < names_.Count()) {
        focusedName = names_.At(static_cast<std::size_t>(ListBox->focused));
    }
    for (std::string_view name : trimmed) {
        // With Acer, Betula and Quercus listed and Betula focused at 1, adding Alnus puts it
        // before Betula and the focus moves to 2, still on Betula. A name that Insert does not add
        // moves nothing.
        if (names_.Insert(name) && focusedName && name < *focusedName) ++ListBox->focused;
    }
}

// The focused row number is kept, so the next name moves up into it: cutting B from A, B, C leaves
// C focused.
void TPlantListWindow::CutFocused() {
    const auto focused = static_cast<std::size_t>(ListBox->focused);
    if (focused >= names_.Count()) return;
    SaveForUndo();
    names_.AtRemove(focused);
    Update();
}

// Moves the names into the undo state instead of copying them. If this command has already saved a
// state, that older one must stay, so the names are simply cleared.
void TPlantListWindow::Clear() {
    if (names_.Count() == 0) return;
    fillFromTop_ = true;
    if (savedThisCommand_) {
        names_.Clear();
    } else {
        // Both are read before the names are moved out, because FocusedText looks into names_.
        const std::string focusedName = FocusedText();
        const int topItem = ListBox->topItem;
        undo_ = ListState{std::exchange(names_, TStringCollection()), focusedName, topItem, ListBox->Marks()};
        savedThisCommand_ = true;
    }
    Update();
}

// The whole listed text, unlike the list box's FocusedName, so that a later Search finds exactly
// this name.
std::string TPlantListWindow::FocusedText() const {
    const auto focused = static_cast<std::size_t>(ListBox->focused);
    return focused < names_.Count() ? names_.At(focused) : std::string();
}

// Saves once until the flag is reset, so a command that sends many changes one by one is undone as
// a whole.
void TPlantListWindow::SaveForUndo() {
    if (savedThisCommand_) return;
    undo_ = ListState{names_, FocusedText(), ListBox->topItem, ListBox->Marks()};
    savedThisCommand_ = true;
}

// The present state takes the place of the one restored, so a second undo brings the change back.
void TPlantListWindow::UndoLastChange() {
    if (!undo_) return;
    ListState replaced{TStringCollection(), FocusedText(), ListBox->topItem, ListBox->Marks()};
    replaced.names = std::exchange(names_, std::move(undo_->names));
    ListBox->Marks() = std::move(undo_->marks);
    std::size_t focused = 0;
    // The focus is found again by name. A state saved from an empty list has no name to find, so
    // the index starts at 0.
    names_.Search(undo_->focusedName, &focused);
    // Set directly and not through FocusItemNum, so the list comes back scrolled as it was.
    ListBox->topItem = undo_->topItem;
    ListBox->focused = static_cast<int>(focused);
    undo_ = std::move(replaced);
    savedThisCommand_ = false;
    Update();
}

// Trimmed as ListNames trims, so the text compares equal to the listed form. An unlisted name
// leaves the focus alone.
void TPlantListWindow::FocusName(std::string_view name) {
    std::size_t index = 0;
    if (names_.Search(session::TrimmedView(name), &index)) ListBox->FocusItemNum(static_cast<int>(index));
}

// Must follow a change to names_. Marks are dropped before anything is drawn or counted, and the
// range is set before DrawView, because Draw fetches names up to range and would otherwise read
// past the end of a shortened list.
void TPlantListWindow::Update() {
    ListBox->Marks().KeepListed(names_);
    ListBox->NamesChanged();
    ListBox->SetRange(static_cast<int>(names_.Count()));
    ListBox->DrawView();
    message(InfoPane, evBroadcast, cmListChanged, nullptr);
}

void TPlantListWindow::HandleEvent(TEvent& event) {
    if (event.what == evBroadcast) {
        switch (event.command) {
            case cmListAddName:
                if (event.info) AddName(*static_cast<const std::string*>(event.info));
                break;
            case cmListAddNames:
                if (event.info) AddNames(*static_cast<const std::span<const std::string_view>*>(event.info));
                break;
            case cmListCutFocused: CutFocused(); break;
            case cmListClear: Clear(); break;
            // Other broadcasts, such as cmListSearchResult, go on through TDialog::HandleEvent
            // below to the info pane.
            default:
                break;
        }
    }
    TDialog::HandleEvent(event);
}

}  // namespace views
