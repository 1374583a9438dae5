/*
 * Turns keys and clicks into two separate pieces of state: sel, the item with the focus, and
 * value, the data that is transferred. HandleEvent finds the item and calls Press, or FocusItem
 * for the arrows; the subclass decides there what value becomes, and Draw asks it through Mark and
 * Icon how each row looks.
 */
#include "framework/cluster.h"

#include <cctype>
#include <cstring>

#include "framework/group.h"
#include "framework/keys.h"

TCluster::TCluster(const TRect& bounds, std::vector<std::string> i) : TView(bounds), items(std::move(i)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
}

void TCluster::GetData(void* record) const { std::memcpy(record, &value, sizeof value); }

void TCluster::SetData(const void* record) {
    std::memcpy(&value, record, sizeof value);
    DrawView();
}

void TRadioButtons::SetData(const void* record) {
    std::memcpy(&value, record, sizeof value);
    // A value past the last item is kept but marks nothing: with 3 items, value 5 leaves sel where
    // it was.
    if (value < items.size()) sel = value;
    DrawView();
}

// With a base of 100 and sel 2 the result is 102; the two special contexts are not bases and pass
// unchanged.
std::uint16_t TCluster::GetHelpCtx() const {
    const std::uint16_t base = TView::GetHelpCtx();
    return base == hcNoContext || base == hcDragging ? base : static_cast<std::uint16_t>(base + sel);
}

void TCluster::Draw() {
    // Palette: 1 normal, 2 selected, 3 shortcut, 4 selected shortcut, 5 disabled.
    const char* icon = Icon();
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        const bool focusedItem = (state & sfFocused) && y == sel;
        const std::uint8_t color = GetColor(focusedItem ? 2 : 1);
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(items.size())) {
            // The first five characters of the icon are the frame; the sixth is the mark, put over
            // cell 2 between the brackets.
            b.MoveStr(0, std::string_view(icon, 5), color);
            b[2].ch = static_cast<std::uint8_t>(Mark(y) ? icon[5] : ' ');
            b.MoveCStr(5, items[static_cast<std::size_t>(y)], color, GetColor(focusedItem ? 4 : 3));
        }
        WriteLine(0, y, size.x, 1, b);
    }
    cursor = {2, sel};
}

void TCluster::FocusItem(int item) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    // Wraps at both ends: with 3 items, -1 gives 2 and 3 gives 0. The empty case has to return
    // first, as it would divide by zero.
    sel = (item % n + n) % n;
    MovedTo(sel);
    DrawView();
}

int TCluster::ItemAt(TPoint global) const {
    const TPoint p = MakeLocal(global);
    if (p.y < 0 || p.y >= static_cast<int>(items.size()) || p.x < 0 || p.x >= size.x) return -1;
    return p.y;
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        const int item = ItemAt(event.mouse.where);
        if (item >= 0) {
            sel = item;
            Press(item);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    // The cluster also sees keys meant for other views, before and after them, so arrows and Space
    // count only in its own focused turn.
    if (owner && owner->phase == TGroup::Phase::Focused && (state & sfFocused)) {
        switch (event.keyCode) {
            case kbUp: case kbLeft: FocusItem(sel - 1); ClearEvent(event); return;
            case kbDown: case kbRight: FocusItem(sel + 1); ClearEvent(event); return;
            default: break;
        }
        if (event.CharCode() == ' ') {
            Press(sel);
            DrawView();
            ClearEvent(event);
            return;
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const char hot = HotKey(items[i]);
        if (hot == 0) continue;
        const bool altHot = CharOfAltCode(event.keyCode) == hot;
        // A plain letter counts only if this cluster has the focus or the focused control left the
        // key unused; otherwise typing in an input line would press items.
        const bool plainHot = owner && std::toupper(event.CharCode()) == hot &&
                              (owner->phase == TGroup::Phase::PostProcess || (state & sfFocused));
        if (altHot || plainHot) {
            Select();
            sel = static_cast<int>(i);
            Press(sel);
            DrawView();
            ClearEvent(event);
            return;
        }
    }
}
