// The Plant List window: the names the user works with (a sorted collection of unique
// names that the caller owns and this window alone changes), with an information pane
// below that shows the list count, the file's record count and the file's name and
// directory. It changes the list only on the broadcasts cmListAddName (info: a
// std::string*, the name, listed trimmed; a name that trims to nothing is not listed),
// cmListAddNames (info: a std::span<const std::string_view>*, each listed as
// cmListAddName would, with one redraw for them all; the sender has asked about low
// memory before each name; a batch in order after every listed name is appended without
// searching for each name's place),
// cmListCutFocused and cmListClear (session/commands.h), and then tells the pane with
// cmListChanged. The highlight stays on its name when a name is added, except while the
// command that adds it found or made the list empty: then it stays on the first row, and
// the list shows its top. It stays on its row when the focused name is cut (the last row
// when the last name goes), and goes to the top on Clear. Enter or a double click on a name sends
// cmShowRecord with it (a std::string*) to the record display view. Low memory refuses a
// name with a warning.
// Undo: the names and the focused name as they stood before the first change of the
// command that last changed them are kept (BeginCommand marks where a command begins);
// UndoLastChange puts them back and keeps the ones it replaced, so a second Undo redoes.
// The commands send these broadcasts through the typed functions of window_messages.h.
// The window can be moved, not closed; it lives while a data file is open.
// Marks: Space (unless it continues a type-ahead text) or Ins marks or unmarks the focused
// name, and so does a click on the mark column (the list's first column), where a mark
// shows as a check sign (CP437 0xFB; the terminal shows an ASCII stand-in where it must);
// while names are marked the information pane's last row counts them. Cut Name and Clear
// List drop the marks of the names they take (views/list_marks.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog.h"
#include "framework/list_viewer.h"
#include "framework/string_collection.h"
#include "store/record_schema.h"
#include "views/list_marks.h"
#include "views/type_ahead.h"

namespace views {

// The time of day in milliseconds (the program's clock; tests give their own).
using Clock = std::function<std::uint32_t()>;

class TListInfoPane;

// The list box of names. Type-ahead: printable characters typed while it has the focus
// move the highlight to the first listed name that begins with the typed text in any
// letter case (a blank only once a text has begun); the text collects for one second
// after the last key, Backspace shortens it, Esc or a movement key clears it, and the
// information pane shows it meanwhile. Alt-letters and the keys the list already uses
// keep their meaning.
class TPlantListBox : public TListBox {
public:
    TPlantListBox(const TRect& bounds, TScrollBar* vScrollBar, TView* recordDisplay, Clock clock);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // A name, and in a list 57 columns wide or more its common name at the right (looked up
    // in the data file's work area only, without moving the table).
    std::string GetText(int item, int maxChars) const override;
    // The focused name (at most a plant name's width); empty for an empty list.
    std::string FocusedName() const;
    // The type-ahead text while it is active, else empty.
    std::string_view TypedText() const { return typed_.Text(clock_()); }
    // Draws the information pane again once the text it shows has lapsed (called when the
    // program is idle, since no key comes to tell).
    void ClearLapsedText();
    // The names changed: the type-ahead index is built anew at the next key.
    void NamesChanged() { indexStale_ = true; }
    void ShowTypedTextIn(TListInfoPane* pane) { pane_ = pane; }
    const ListMarks& Marks() const { return marks_; }
    ListMarks& Marks() { return marks_; }

private:
    void ShowFocusedRecord();
    bool TypeAhead(const TEvent& event);  // true when the key was taken
    void ToggleFocusedMark();
    void FindTyped();
    TView* recordDisplay_;
    Clock clock_;
    TypedPrefix typed_;
    NamePrefixIndex index_;
    bool indexStale_ = true;
    TListInfoPane* pane_ = nullptr;
    bool paneShowsText_ = false;
    ListMarks marks_;
    int dataArea_;  // the data file's work area, where the common names are looked up
};

// Four rows of 38 columns in the dialog's information-pane colour; while a type-ahead text
// is active its last row shows it instead of the path, else while names are marked it
// counts them, and after a search (the broadcast cmListSearchResult) that row tells how many
// names the search found until the list changes again.
class TListInfoPane : public TView {
public:
    TListInfoPane(const TRect& bounds, const TStringCollection& names, const TPlantListBox& listBox);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x1E"; }

private:
    const TStringCollection& names_;
    const TPlantListBox& listBox_;
    std::int64_t searchFound_ = -1;  // none since the last change
};

class TPlantListWindow : public TDialog {
public:
    // names must outlive the window; recordDisplay (may be null) receives cmShowRecord;
    // clock times the type-ahead (the program's clock when none is given).
    TPlantListWindow(store::DataKind kind, TStringCollection& names, TView* recordDisplay, Clock clock = {});
    void HandleEvent(TEvent& event) override;
    // A command begins: its first change to the names is the one that Undo reverts.
    void BeginCommand() {
        savedThisCommand_ = false;
        fillFromTop_ = names_.Count() == 0;
    }
    void UndoLastChange();
    // Lets go of the list that Undo would bring back (the data file is closing: the window
    // itself goes only after the current event, too late for the memory to be given back).
    void ForgetUndo() { undo_.reset(); }
    // The highlight moves to the listed name (trimmed), when it is listed.
    void FocusName(std::string_view name);

    TPlantListBox* ListBox;
    TListInfoPane* InfoPane;

private:
    // The names with the focused name, the first row shown and the marks.
    struct ListState {
        TStringCollection names;
        std::string focusedName;
        int topItem = 0;
        ListMarks marks;
    };

    void AddName(const std::string& name);
    void AddNames(std::span<const std::string_view> names);
    void ListNames(std::span<const std::string_view> names);  // into the names, the focus following; no redraw
    void CutFocused();
    void Clear();
    std::string FocusedText() const;  // the focused name whole, empty when there is none
    void SaveForUndo();  // a copy of the state, before the command's first change
    void Update();
    TStringCollection& names_;
    std::optional<ListState> undo_;
    bool savedThisCommand_ = false;
    bool fillFromTop_ = true;  // the command found or made the list empty
};

}  // namespace views
