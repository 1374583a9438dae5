/*
 * Ties a scrolled view to its bars: the bars report moves by broadcast, and changes of size or
 * limit go through ScrollTo, which clamps delta.
 */
#include "framework/scroller.h"

#include <algorithm>

#include "framework/scroll_bar.h"

TScroller::TScroller(const TRect& bounds, TScrollBar* h, TScrollBar* v) : TView(bounds), hScrollBar(h), vScrollBar(v) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
    growMode = gfGrowHiX | gfGrowHiY;
}

void TScroller::UpdateBars() {
    // The maximum is the last start that still fills the view: 100 columns in a width of 20 give
    // 80, and a page of 19 keeps one column in sight.
    if (hScrollBar) hScrollBar->SetParams(delta.x, 0, std::max(0, limit.x - size.x), std::max(1, size.x - 1), 1);
    if (vScrollBar) vScrollBar->SetParams(delta.y, 0, std::max(0, limit.y - size.y), std::max(1, size.y - 1), 1);
}

void TScroller::ScrollTo(int x, int y) {
    delta = {std::clamp(x, 0, std::max(0, limit.x - size.x)), std::clamp(y, 0, std::max(0, limit.y - size.y))};
    UpdateBars();
    DrawView();
}

void TScroller::SetLimit(int x, int y) {
    limit = {x, y};
    ScrollTo(delta.x, delta.y);
}

void TScroller::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    ScrollTo(delta.x, delta.y);
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The null test matters because a missing bar's pointer would otherwise match a broadcast
    // without info.
    if (event.what == evBroadcast && event.command == cmScrollBarChanged &&
        (event.info == hScrollBar || event.info == vScrollBar) && event.info != nullptr) {
        const int x = hScrollBar ? hScrollBar->value : delta.x;
        const int y = vScrollBar ? vScrollBar->value : delta.y;
        if (x != delta.x || y != delta.y) {
            delta = {x, y};
            DrawView();
        }
    } else if (event.what == evMouseWheel) {
        ScrollTo(delta.x, delta.y + event.mouse.wheel * 3);
        ClearEvent(event);
    }
}
