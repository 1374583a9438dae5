/*
 * Builds the desktop with its background as the first subview and cycles through the windows above
 * it.
 */
#include "framework/desktop.h"

TBackground::TBackground(const TRect& bounds, std::uint8_t pattern) : TView(bounds), pattern_(pattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, pattern_, GetColor(1), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;  // the program's focus rests on it
    Insert(std::make_unique<TBackground>(GetExtent(), kDefaultPattern));
}

std::vector<TView*> TDeskTop::Windows() const {
    std::vector<TView*> windows;
    for (TView* v : Subviews()) {
        // The background does not set ofSelectable, so it stays out of the list and is not cycled.
        if ((v->options & ofSelectable) && (v->state & sfVisible)) windows.push_back(v);
    }
    return windows;
}

void TDeskTop::HandleEvent(TEvent& event) {
    // The group goes first, so a window may use up the command before the desktop acts.
    TGroup::HandleEvent(event);
    if (event.what != evCommand || (event.command != cmNext && event.command != cmPrev)) return;
    std::vector<TView*> windows = Windows();
    if (windows.size() >= 2) {
        if (event.command == cmNext) {
            windows.front()->Select();
        } else {
            // The list keeps the order from before the move. With A, B, C back to front, C goes
            // behind A, and index 3 - 2 = 1 is still B, which is selected.
            PutBehind(windows.back(), windows.front());
            windows[windows.size() - 2]->Select();
        }
    }
    ClearEvent(event);
}
