// The Plant List window: the names the user works with (a sorted collection of unique
// names that the caller owns and this window alone changes), with an information pane
// below that shows the list count, the file's record count and the file's name and
// directory. It changes the list only on the broadcasts cmListAddName (info: a
// std::string*, the name, listed trimmed; a name that trims to nothing is not listed),
// cmListCutFocused and cmListClear (session/commands.h), and then tells the pane with
// cmListChanged. The highlight stays on its name when a name is added, on its row when
// the focused name is cut (the last row when the last name goes), and goes to the top on
// Clear. Enter or a double click on a name sends cmShowRecord with it (a
// std::string*) to the record display view. Low memory refuses a name with a warning.
// The window can be moved, not closed; it lives while a data file is open.
#pragma once

#include <string>

#include "framework/dialog.h"
#include "framework/list_viewer.h"
#include "store/record_schema.h"

class TStringCollection;

namespace views {

class TPlantListBox : public TListBox {
public:
    TPlantListBox(const TRect& bounds, TScrollBar* vScrollBar, TView* recordDisplay);
    void HandleEvent(TEvent& event) override;
    // The focused name (at most a plant name's width); empty for an empty list.
    std::string FocusedName() const;

private:
    void ShowFocusedRecord();
    TView* recordDisplay_;
};

// Four rows of 38 columns in the dialog's information-pane colour.
class TListInfoPane : public TView {
public:
    TListInfoPane(const TRect& bounds, const TStringCollection& names);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x1E"; }

private:
    const TStringCollection& names_;
};

class TPlantListWindow : public TDialog {
public:
    // names must outlive the window; recordDisplay (may be null) receives cmShowRecord.
    TPlantListWindow(store::DataKind kind, TStringCollection& names, TView* recordDisplay);
    void HandleEvent(TEvent& event) override;

    TPlantListBox* ListBox;
    TListInfoPane* InfoPane;

private:
    void AddName(const std::string& name);
    void Update();
    TStringCollection& names_;
};

}  // namespace views
