#include "views/plant_list_window.h"

#include <memory>

#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/scroll_bar.h"
#include "framework/string_collection.h"
#include "platform/paths.h"
#include "session/commands.h"
#include "session/help_contexts.h"
#include "session/text.h"
#include "store/table/table.h"

namespace views {

using session::cmListAddName;
using session::cmListChanged;
using session::cmListClear;
using session::cmListCutFocused;
using session::cmShowRecord;

namespace {

constexpr int kPaneWidth = 38;
constexpr char kCarriageReturn = 13;

std::string FittedToPane(std::string text) {
    text.resize(kPaneWidth, ' ');
    return text;
}

}  // namespace

TPlantListBox::TPlantListBox(const TRect& bounds, TScrollBar* vScrollBar, TView* recordDisplay)
    : TListBox(bounds, vScrollBar), recordDisplay_(recordDisplay) {
    helpCtx = session::hcPlantList;
}

std::string TPlantListBox::FocusedName() const {
    const TStringCollection* names = List();
    if (!names || names->Count() == 0 || focused < 0 || static_cast<std::size_t>(focused) >= names->Count()) {
        return {};
    }
    return names->At(static_cast<std::size_t>(focused)).substr(0, store::kPlantNameWidth);
}

void TPlantListBox::ShowFocusedRecord() {
    std::string name = FocusedName();
    if (!name.empty() && recordDisplay_) message(recordDisplay_, evBroadcast, cmShowRecord, &name);
}

void TPlantListBox::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && event.CharCode() == kCarriageReturn) {
        ShowFocusedRecord();
        ClearEvent(event);
        return;
    }
    const bool doubleClick = event.what == evMouseDown && event.mouse.doubleClick;
    TListBox::HandleEvent(event);
    if (doubleClick) ShowFocusedRecord();
}

TListInfoPane::TListInfoPane(const TRect& bounds, const TStringCollection& names)
    : TView(bounds), names_(names) {
    eventMask |= evBroadcast;
}

void TListInfoPane::Draw() {
    const platform::PathParts file = platform::SplitPath(store::table::DbfName());
    const std::string rows[4] = {
        " Plant Name List Count: " + std::to_string(names_.Count()),
        " Plant Record File Count: " + std::to_string(store::table::RecCount()),
        " File: " + file.name + file.ext,
        " Path: " + file.dir,
    };
    const std::uint8_t color = GetColor(1);
    TDrawBuffer line(size.x);
    for (int y = 0; y < size.y && y < 4; ++y) {
        line.MoveChar(0, ' ', color, size.x);
        line.MoveStr(0, FittedToPane(rows[y]), color);
        WriteLine(0, y, size.x, 1, line);
    }
}

void TListInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.command == cmListChanged) DrawView();
}

TPlantListWindow::TPlantListWindow(store::DataKind kind, TStringCollection& names, TView* recordDisplay)
    : TDialog(TRect(1, 1, 41, 22),
              kind == store::DataKind::Herbaceous ? "Herbaceous Plant List" : "Landscape Plant List"),
      names_(names) {
    flags = wfMove;
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(38, 1, 39, 16)));
    ListBox = Insert(std::make_unique<TPlantListBox>(TRect(1, 1, 38, 16), bar, recordDisplay));
    InfoPane = Insert(std::make_unique<TListInfoPane>(TRect(1, 16, 39, 20), names));
    ListBox->NewList(&names);
    ListBox->Select();
}

void TPlantListWindow::AddName(const std::string& name) {
    if (LowMemory()) {
        messageBox("Name not added to list due to low memory. Use caution!", mfWarning | mfOKButton);
        return;
    }
    // A name that trims to nothing would be an empty line that no record belongs to.
    const std::string trimmed = session::TrimText(name);
    std::size_t at = 0;
    if (!trimmed.empty() && !names_.Search(trimmed, &at)) {
        names_.Insert(trimmed);
        // A name that goes in before the focused one moves it down a row: the focus follows.
        if (names_.Count() > 1 && at <= static_cast<std::size_t>(ListBox->focused)) ++ListBox->focused;
    }
    Update();
}

void TPlantListWindow::Update() {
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
            case cmListCutFocused:
                if (names_.Count() != 0) {
                    const auto focused = static_cast<std::size_t>(ListBox->focused);
                    if (focused < names_.Count()) names_.AtRemove(focused);
                    Update();
                }
                break;
            case cmListClear:
                if (names_.Count() != 0) {
                    names_.Clear();
                    Update();
                }
                break;
            default:
                break;
        }
    }
    TDialog::HandleEvent(event);
}

}  // namespace views
