/*
 * Turns events into moves, zooming and closing of a framed window. HandleEvent lets the group and
 * its subviews act first and then serves what is left by calling Zoom, Close, Select or the drag
 * loop. SizeLimits sets the bounds for both dragging and zooming. A change of selection comes in
 * through SetState, which passes it on to the active flag and to the application's window
 * commands.
 */
#include "framework/window.h"

#include "framework/frame.h"
#include "framework/keys.h"
#include "framework/program.h"

TWindow::TWindow(const TRect& bounds, std::string_view title, int number)
    : TGroup(bounds), zoomRect(bounds), number(number), title(title) {
    options |= ofSelectable | ofTopSelect | ofFirstClick;
    state |= sfShadow;
    growMode = gfGrowAll;
    eventMask |= evBroadcast;
    // The group takes ownership of the frame; the member is only a pointer to it and must not be
    // deleted.
    frame = Insert(std::make_unique<TFrame>(GetExtent()));
}

bool TWindow::IsZoomed() const {
    if (!owner) return false;
    TPoint min, max;
    SizeLimits(min, max);
    return size == max;
}

TRect TWindow::Interior() const {
    TRect r = GetExtent();
    // Shrinks by one cell on each side: an extent of 0,0 to 20,10 becomes 1,1 to 19,9.
    r.Grow(-1, -1);
    return r;
}

void TWindow::Close() {
    // A modal window only ends its modal loop here and is left to whoever started it. Otherwise
    // Valid can refuse the close, and a window without an owner stays as it is.
    if (state & sfModal) {
        EndModal(cmCancel);
    } else if (Valid(cmClose) && owner) {
        owner->Destroy(this);
    }
}

void TWindow::Zoom() {
    if (!owner) return;
    TPoint min, max;
    SizeLimits(min, max);
    // Zoomed means being exactly as large as max. With max 80 by 23, a window of 40 by 10 saves
    // its bounds and fills 0,0 to 80,23; the next call restores them. A window dragged to full
    // size goes back to the last saved bounds, at first those of the constructor.
    if (size != max) {
        zoomRect = GetBounds();
        Locate(TRect(TPoint{0, 0}, max));
    } else {
        Locate(zoomRect);
    }
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        // A null info addresses whichever window gets the command, any other value just the window
        // it points to.
        const bool mine = event.info == nullptr || event.info == this;
        switch (event.command) {
            case cmResize:
                if (flags & (wfMove | wfGrow)) {
                    TRect limits = owner ? owner->GetExtent() : GetExtent();
                    TPoint min, max;
                    SizeLimits(min, max);
                    std::uint8_t mode = dragMode;
                    if (flags & wfMove) mode |= dmDragMove;
                    if (flags & wfGrow) mode |= dmDragGrow;
                    TEvent key;  // a key-driven drag
                    key.what = evKeyDown;
                    DragView(key, mode, limits, min, max);
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) && mine) {
                    // Cleared before closing, because Close may destroy this window and no member
                    // may be used after that.
                    ClearEvent(event);
                    Close();
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && mine) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyCode == kbTab) {
            FocusNext(true);
            ClearEvent(event);
        } else if (event.keyCode == kbShiftTab) {
            FocusNext(false);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.command == cmSelectWindowNum) {
        // Here info carries the window number itself, not an address. The test for a positive
        // number keeps windows with wnNoNumber from answering.
        if (number > 0 && reinterpret_cast<std::intptr_t>(event.info) == number && (options & ofSelectable)) {
            Select();
            ClearEvent(event);
        }
    }
}

void TWindow::UpdateWindowCommands(bool selected) const {
    // A command is enabled only when the window is selected and its flags support it, so losing
    // the selection disables all five.
    auto set = [selected](std::uint16_t cmd, bool supported) {
        if (TProgram::application) TProgram::application->SetCommandState(cmd, selected && supported);
    };
    set(cmNext, true);
    set(cmPrev, true);
    set(cmResize, (flags & (wfMove | wfGrow)) != 0);
    set(cmClose, (flags & wfClose) != 0);
    set(cmZoom, (flags & wfZoom) != 0);
}

void TWindow::SetState(std::uint16_t flag, bool enable) {
    TGroup::SetState(flag, enable);
    if (flag & sfSelected) {
        // This call enters SetState again with sfActive alone, so the branch is not taken a second
        // time.
        SetState(sfActive, enable);
        UpdateWindowCommands(enable);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) const {
    TView::SizeLimits(min, max);
    // Replaces only the minimum; the maximum stays the one from TView.
    min = {16, 6};
}

TPalette TWindow::GetPalette() const {
    switch (palette) {
        case wpCyanWindow: return palettes::kCyanWindow;
        case wpGrayWindow: return palettes::kGrayWindow;
        default: return palettes::kBlueWindow;
    }
}

void TWindow::Draw() {
    TDrawBuffer line(size.x);
    line.MoveChar(0, ' ', GetColor(6), size.x);
    // The background goes first, since the subviews are drawn over it.
    WriteLine(0, 0, size.x, size.y, line);
    TGroup::Draw();
}
