/*
 * Shows a scrolling list of text rows and keeps the focused item, the first shown row and an
 * optional scroll bar in step. Movements by key, mouse, wheel or bar go through FocusItemNum,
 * which clamps the index and passes it to the virtual FocusItem. FocusItem stores the focus before
 * it sets the bar, so a change reported back finds equal values and stops there. TListBox takes
 * its texts from a collection it only points to, while range is a copy of the count made in
 * NewList.
 */
#include "framework/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "framework/group.h"
#include "framework/keys.h"
#include "framework/scroll_bar.h"
#include "framework/string_collection.h"

TListViewer::TListViewer(const TRect& bounds, TScrollBar* bar) : TView(bounds), vScrollBar(bar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    growMode = gfGrowHiX | gfGrowHiY;
}

void TListViewer::SetRange(int count) {
    range = std::max(0, count);
    // The bar takes the kept focus as its value: any other value would move the focus there.
    const int kept = std::clamp(focused, 0, std::max(0, range - 1));
    // An empty list gives the bar the range 0 to 0. A page is one row less than the height, so one
    // row of the old page stays in view.
    if (vScrollBar) vScrollBar->SetParams(kept, 0, std::max(0, range - 1), std::max(1, size.y - 1), 1);
    FocusItemNum(kept);
    DrawView();
}

// Does not check the index, so callers with an unchecked one use FocusItemNum. It scrolls only as
// far as needed: with 10 rows and topItem 0, item 12 makes topItem 3.
void TListViewer::FocusItem(int item) {
    focused = item;
    if (item < topItem) topItem = item;
    if (item >= topItem + size.y) topItem = item - size.y + 1;
    topItem = std::max(0, topItem);
    if (vScrollBar && vScrollBar->value != item) vScrollBar->SetValue(item);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // With no items the clamp below would have an upper bound of -1, which std::clamp does not
    // allow; FocusItem is not called in this case.
    if (range == 0) {
        focused = 0;
        topItem = 0;
        DrawView();
        return;
    }
    FocusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::SelectItem(int) { message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    if (vScrollBar) vScrollBar->SetStep(std::max(1, size.y - 1), 1);
    // A lower height may push the focused row out of view; focusing it again scrolls it back.
    FocusItemNum(focused);
}

void TListViewer::SetState(std::uint16_t flag, bool enable) {
    TView::SetState(flag, enable);
    if ((flag & (sfSelected | sfActive | sfVisible)) && vScrollBar) {
        // The bar shows and hides together with the viewer.
        vScrollBar->SetState(sfVisible, (state & sfVisible) != 0);
    }
}

void TListViewer::Draw() {
    // Palette: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.
    const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const std::uint8_t normal = GetColor(active ? 1 : 2);
    const std::uint8_t focusColor = GetColor(active ? 3 : 4);
    for (int y = 0; y < size.y; ++y) {
        const int item = topItem + y;
        TDrawBuffer b(size.x);
        // focused is 0 in an empty list too, so the range test keeps the first blank row from
        // being highlighted.
        const bool isFocused = item == focused && range > 0;
        const std::uint8_t color = isFocused ? focusColor : normal;
        b.MoveChar(0, ' ', color, size.x);
        if (item < range) b.MoveStr(1, GetText(item, size.x - 1), color);
        WriteLine(0, y, size.x, 1, b);
    }
    if (active && range > 0) {
        cursor = {1, focused - topItem};
    }
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        TEvent e = event;
        // Taken from the press before the loop, because MouseEvent puts later events into e.
        const bool dbl = e.mouse.doubleClick;
        // The press itself is handled before waiting for more. While the mouse is held above or
        // below the view, each event moves the focus by one item, which scrolls the list.
        do {
            const TPoint p = MakeLocal(e.mouse.where);
            if (p.y < 0 && topItem > 0) {
                FocusItemNum(focused - 1);
            } else if (p.y >= size.y) {
                FocusItemNum(focused + 1);
            } else if (topItem + p.y < range) {
                FocusItemNum(topItem + p.y);
            }
        } while (MouseEvent(e, evMouseMove | evMouseAuto));
        if (dbl && range > 0) SelectItem(focused);
        ClearEvent(event);
    } else if (event.what == evMouseWheel) {
        // Three rows per wheel unit. The focus is then pulled into the visible rows, since
        // FocusItem would otherwise scroll back to it: with 5 rows, topItem 0, focus 1 and wheel
        // 1, both become 3.
        topItem = std::clamp(topItem + event.mouse.wheel * 3, 0, std::max(0, range - size.y));
        FocusItemNum(std::clamp(focused, topItem, topItem + size.y - 1));
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        if (event.CharCode() == ' ' && range > 0) {
            SelectItem(focused);
            ClearEvent(event);
            return;
        }
        // The new index may fall outside the list, as with PgUp near the top or Ctrl-PgDn in an
        // empty one; FocusItemNum clamps it.
        int item = focused;
        switch (event.keyCode) {
            case kbUp: --item; break;
            case kbDown: ++item; break;
            case kbPgUp: item -= size.y - 1; break;
            case kbPgDn: item += size.y - 1; break;
            case kbHome: item = topItem; break;
            case kbEnd: item = topItem + size.y - 1; break;
            case kbCtrlPgUp: item = 0; break;
            case kbCtrlPgDn: item = range - 1; break;
            default: return;
        }
        FocusItemNum(item);
        ClearEvent(event);
    } else if (event.what == evBroadcast && vScrollBar && event.info == vScrollBar) {
        if (event.command == cmScrollBarChanged && vScrollBar->value != focused) FocusItemNum(vScrollBar->value);
    }
}

TListBox::TListBox(const TRect& bounds, TScrollBar* bar) : TListViewer(bounds, bar) {}

std::string TListBox::GetText(int item, int maxChars) const {
    // Without a list, or for an index outside it, the row is simply empty.
    if (!list_ || item < 0 || static_cast<std::size_t>(item) >= list_->Count()) return {};
    return list_->At(static_cast<std::size_t>(item)).substr(0, static_cast<std::size_t>(std::max(0, maxChars)));
}

void TListBox::NewList(TStringCollection* list) {
    list_ = list;
    // The focus is reset before SetRange, which would otherwise keep the row of the previous list.
    focused = 0;
    topItem = 0;
    SetRange(list_ ? static_cast<int>(list_->Count()) : 0);
}

std::size_t TListBox::DataSize() const { return sizeof(TListBoxRec); }

void TListBox::GetData(void* record) const {
    TListBoxRec rec;
    rec.items = list_;
    rec.selection = static_cast<std::uint16_t>(focused);
    // Copied bytewise, so the record needs no alignment. Only the pointer goes into it, not the
    // collection's contents.
    std::memcpy(record, &rec, sizeof rec);
}

void TListBox::SetData(const void* record) {
    TListBoxRec rec;
    std::memcpy(&rec, record, sizeof rec);
    NewList(rec.items);
    // Must follow NewList, which sets the focus to 0; a stored index past the end lands on the
    // last item.
    FocusItemNum(rec.selection);
}
