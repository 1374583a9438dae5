// TListViewer: a one-column list of `range` items, of which `focused` has the bar and
// `topItem` is the first shown, bound to a vertical scroll bar (may be null). Keys: Up,
// Down, PgUp, PgDn, Home, End (first/last shown), Ctrl-PgUp, Ctrl-PgDn (first/last item);
// Space selects the focused item. The mouse focuses the item under it (dragging follows),
// a double click selects it; the wheel scrolls. Selecting calls SelectItem, which by
// default sends the broadcast cmListItemSelected (info: the viewer) to the owner; every
// focus change calls FocusItem. Derived classes give the text of an item in GetText.
//
// TListBox: a list viewer over a TStringCollection that it does not own. Its data is a
// TListBoxRec: the collection and the focused index.
#pragma once

#include <string>

#include "framework/view.h"

class TScrollBar;
class TStringCollection;

constexpr std::uint16_t cmListItemSelected = 56;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, TScrollBar* vScrollBar);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(std::uint16_t flag, bool enable) override;
    TPalette GetPalette() const override { return "\x1A\x1A\x1B\x1C\x1D"; }

    virtual std::string GetText(int item, int maxChars) const = 0;
    virtual void FocusItem(int item);
    virtual void SelectItem(int item);
    // A new item count; the focus stays on its row, or the last item when the range ends before it.
    void SetRange(int count);
    void FocusItemNum(int item);  // FocusItem clamped to the range

    TScrollBar* vScrollBar;
    int range = 0;
    int focused = 0;
    int topItem = 0;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, TScrollBar* vScrollBar);

    std::string GetText(int item, int maxChars) const override;
    void NewList(TStringCollection* list);
    TStringCollection* List() const { return list_; }

    std::size_t DataSize() const override;
    void GetData(void* record) const override;
    void SetData(const void* record) override;

private:
    TStringCollection* list_ = nullptr;
};

struct TListBoxRec {
    TStringCollection* items = nullptr;
    std::uint16_t selection = 0;
};
