/*
 * Draws a window's border and turns mouse presses on it into commands or drags. Title, number,
 * flags and state are read from the owner at each draw, so nothing is cached here. Draw and
 * HandleEvent each work out the icon positions for themselves, so a change to one layout needs the
 * same change in the other. Close and zoom are posted as commands carrying the window, while
 * moving and resizing run at once through its DragView.
 */
#include "framework/frame.h"

#include "framework/window.h"

namespace {

struct FrameChars {
    std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr FrameChars kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr FrameChars kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};

// Colour indices in the window palette.
constexpr std::uint8_t kPassive = 1, kActive = 2, kIcons = 3;

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    // Both high edges grow, so the frame stretches with the window while its top left corner stays
    // put.
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

void TFrame::Draw() {
    auto* w = dynamic_cast<TWindow*>(owner);
    const bool active = owner && (owner->state & sfActive);
    const bool dragging = owner && (owner->state & sfDragging);
    const FrameChars& ch = (active && !dragging) ? kDouble : kSingle;
    const std::uint8_t color = GetColor(active ? kActive : kPassive);
    const std::uint8_t icons = GetColor(kIcons);
    const int width = size.x;

    TDrawBuffer top(width);
    top.MoveChar(0, ch.horizontal, color, width);
    top[0] = TCell{ch.topLeft, color};
    top[width - 1] = TCell{ch.topRight, color};
    if (w && !w->title.empty()) {
        // Leaves room for the icons: at width 30 the title is cut to 18 characters, and with its
        // two spaces fills columns 5 to 24, between the close icon at 2 to 4 and the zoom icon at
        // 25 to 27.
        const std::string shown = " " + w->title.substr(0, static_cast<std::size_t>(std::max(0, width - 12))) + " ";
        top.MoveStr((width - static_cast<int>(shown.size())) / 2, shown, color);
    }
    if (w && active && !dragging) {
        if (w->flags & wfClose) top.MoveStr(2, "[\xFE]", icons);
        if (w->flags & wfZoom) top.MoveStr(width - 5, w->IsZoomed() ? "[\x12]" : "[\x18]", icons);
    }
    if (w && w->number > 0 && w->number < 10) {
        // Moves left to clear the zoom icon: column 22 of a 30-column window with the icon, 26
        // without. Written after the title, so it stays visible where a long title reaches it.
        const int x = width - ((w->flags & wfZoom) ? 8 : 4);
        top[x] = TCell{static_cast<std::uint8_t>('0' + w->number), color};
    }
    WriteLine(0, 0, width, 1, top);

    // Only the two side cells: the interior belongs to the window's other views.
    TDrawBuffer side(1);
    side[0] = TCell{ch.vertical, color};
    for (int y = 1; y < size.y - 1; ++y) {
        WriteLine(0, y, 1, 1, side);
        WriteLine(width - 1, y, 1, 1, side);
    }

    TDrawBuffer bottom(width);
    bottom.MoveChar(0, ch.horizontal, color, width);
    bottom[0] = TCell{ch.bottomLeft, color};
    bottom[width - 1] = TCell{ch.bottomRight, color};
    // These two cells are the ones HandleEvent accepts for resizing.
    if (w && active && !dragging && (w->flags & wfGrow)) {
        bottom[width - 2] = TCell{0xC4, icons};
        bottom[width - 1] = TCell{0xD9, icons};
    }
    WriteLine(0, size.y - 1, width, 1, bottom);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto* w = dynamic_cast<TWindow*>(owner);
    if (!w || event.what != evMouseDown) return;
    const TPoint p = MakeLocal(event.mouse.where);
    const bool active = (w->state & sfActive) != 0;
    // An icon acts when the button is released over it.
    auto clickIcon = [&](int x0, std::uint16_t command) {
        TEvent e = event;
        while (MouseEvent(e, evMouseMove)) {
        }
        const TPoint q = MakeLocal(e.mouse.where);
        // Sliding off the three icon cells before the release cancels the action, but the press is
        // used up either way. For x0 = 2 the cells are columns 2 to 4.
        if (q.y == 0 && q.x >= x0 && q.x < x0 + 3) PutEvent(TEvent::Command(command, w));
        ClearEvent(event);
    };
    TRect limits = w->owner ? w->owner->GetExtent() : GetExtent();
    TPoint min, max;
    w->SizeLimits(min, max);
    // The order of the tests matters: icons come before the double click, and the double click
    // before the move, which would otherwise start a drag. On an inactive window the icons are not
    // drawn, so a press there falls through to the later tests.
    if (p.y == 0) {
        if (active && (w->flags & wfClose) && p.x >= 2 && p.x <= 4) {
            clickIcon(2, cmClose);
        } else if (active && (w->flags & wfZoom) && p.x >= size.x - 5 && p.x <= size.x - 3) {
            clickIcon(size.x - 5, cmZoom);
        } else if (event.mouse.doubleClick && (w->flags & wfZoom)) {
            PutEvent(TEvent::Command(cmZoom, w));
            ClearEvent(event);
        } else if (w->flags & wfMove) {
            w->DragView(event, dmDragMove | w->dragMode, limits, min, max);
            ClearEvent(event);
        }
    } else if (p.y == size.y - 1 && p.x >= size.x - 2 && (w->flags & wfGrow)) {
        w->DragView(event, dmDragGrow | w->dragMode, limits, min, max);
        ClearEvent(event);
    }
}
