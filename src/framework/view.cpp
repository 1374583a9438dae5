/*
 * Gives views their default geometry, painting, colour lookup, event fetching and modal control.
 * Much of it climbs the owner chain: coordinates add up origins, colours pass through the
 * palettes, and event requests rise until a view without an owner turns to the application. Locate
 * clamps new bounds and hands them to ChangeBounds, which asks for a repaint. DragView runs its
 * own loop on top of this, pulling events and placing the view through MoveGrow until the drag
 * ends.
 */
#include "framework/view.h"

#include <algorithm>

#include "framework/group.h"
#include "framework/keys.h"
#include "framework/program.h"

TView::TView(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.Size();
}

TView::~TView() = default;

TRect TView::GetBounds() const { return TRect(origin, origin + size); }
TRect TView::GetExtent() const { return TRect(TPoint{0, 0}, size); }

void TView::ChangeBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.Size();
    DrawView();
}

void TView::SizeLimits(TPoint& min, TPoint& max) const {
    min = {0, 0};
    max = owner ? owner->size : TPoint{INT16_MAX, INT16_MAX};
}

// Only the edges named in growMode move. With gfGrowHiX alone, a view 20 wide becomes 30 when the
// owner widens by 10; when the owner narrows by 30 the result would be -10, which the clamp raises
// to the minimum.
void TView::CalcBounds(TRect& bounds, TPoint delta) const {
    bounds = GetBounds();
    if (growMode & gfGrowLoX) bounds.a.x += delta.x;
    if (growMode & gfGrowHiX) bounds.b.x += delta.x;
    if (growMode & gfGrowLoY) bounds.a.y += delta.y;
    if (growMode & gfGrowHiY) bounds.b.y += delta.y;
    TPoint min, max;
    SizeLimits(min, max);
    // The far edge is rebuilt from the near one, so clamping never shifts the position. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
    // Unchanged bounds stop here, so they cause neither a ChangeBounds call nor a repaint.
    if (bounds != GetBounds()) ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) { Locate(TRect(TPoint{x, y}, TPoint{x + size.x, y + size.y})); }

TPoint TView::MakeGlobal(TPoint local) const {
    // The view's own origin is counted too: a view at (2,1) in an ownerless group at (10,5) maps
    // its (0,0) to (12,6).
    for (const TView* v = this; v; v = v->owner) local = local + v->origin;
    return local;
}

TPoint TView::MakeLocal(TPoint global) const {
    for (const TView* v = this; v; v = v->owner) global = global - v->origin;
    return global;
}

bool TView::MouseInView(TPoint global) const { return GetExtent().Contains(MakeLocal(global)); }

void TView::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', GetColor(1), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
    if (TProgram::application) TProgram::application->Redraw();
}

// Paints the same line on h rows. Cells outside the clip area or the screen are skipped, and
// columns past the buffer's width stay untouched.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& line) {
    if (!TProgram::application) return;
    TCellBuffer& screen = TProgram::application->Screen();
    const TPoint g = MakeGlobal(TPoint{x, y});
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w && col < line.Width(); ++col) {
            const TPoint p{g.x + col, g.y + row};
            if (clip_.Contains(p) && screen.Inside(p.x, p.y)) screen.At(p.x, p.y) = line[col];
        }
    }
}

TPalette TView::GetPalette() const { return {}; }

// Each non-empty palette on the way up turns the index into one for the next owner: if entry 3
// here holds 6, entry 6 of the owner's palette is read next. What is left at the top is the screen
// attribute.
std::uint8_t TView::GetColor(std::uint8_t index) const {
    constexpr std::uint8_t kErrorAttr = 0xCF;  // bright white on red: a palette index out of range
    unsigned i = index;
    for (const TView* v = this; v; v = v->owner) {
        const TPalette p = v->GetPalette();
        if (p.empty()) continue;
        if (i == 0 || i > p.size()) return kErrorAttr;
        i = static_cast<std::uint8_t>(p[i - 1]);
    }
    return static_cast<std::uint8_t>(i);
}

void TView::HandleEvent(TEvent& event) {
    // The click that selects a view is used up by the selection unless ofFirstClick is set; then
    // the event stays live for further handling.
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
        Select();
        if (!(options & ofFirstClick)) ClearEvent(event);
    }
}

void TView::GetEvent(TEvent& event) {
    if (owner) {
        // This is a virtual call at each level, so an owner that overrides GetEvent decides what
        // its subviews receive.
        owner->GetEvent(event);
    } else if (TProgram::application && TProgram::application != this) {
        TProgram::application->GetEvent(event);
    } else {
        // Reached when there is no application or this view is the application itself, which would
        // otherwise call itself without end.
        event.what = evNothing;
    }
}

void TView::PutEvent(const TEvent& event) {
    if (owner) {
        owner->PutEvent(event);
    } else if (TProgram::application && TProgram::application != this) {
        TProgram::application->PutEvent(event);
    }
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handling view in info, where message picks it up as its result.
    event.info = this;
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        // Events outside the mask, keys included, are read and dropped while waiting.
        GetEvent(event);
        if (TProgram::application && TProgram::application->Quitting()) return false;
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

bool TView::Valid(std::uint16_t) { return true; }
std::uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(std::uint16_t command) {
    TView* top = TopView();
    // The modal view itself must override this to end its loop; the test against this stops the
    // call from recursing forever.
    if (top && top != this) top->EndModal(command);
}

void TView::SetState(std::uint16_t flag, bool enable) {
    const std::uint16_t before = state;
    if (enable) {
        state |= flag;
    } else {
        state &= static_cast<std::uint16_t>(~flag);
    }
    // Setting a flag that is already set, or clearing one already clear, sends no focus broadcast
    // and asks for no repaint.
    if (state == before) return;
    if ((flag & sfFocused) && owner) {
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
    DrawView();
}

void TView::Select() {
    if (!(options & ofSelectable)) return;
    if (owner) {
        // Reordering comes first, so the view is already in front when it becomes current.
        if (options & ofTopSelect) owner->BringToFront(this);
        owner->SetCurrent(this);
    }
}

std::uint16_t TView::GetHelpCtx() const { return (state & sfDragging) ? hcDragging : helpCtx; }

TView* TView::TopView() {
    TView* p = this;
    while (p && !(p->state & sfModal)) p = p->owner;
    return p ? p : TProgram::application;
}

bool TView::CommandEnabled(std::uint16_t command) {
    // Without an application every command counts as enabled.
    return !TProgram::application || TProgram::application->Commands().Has(command);
}
void TView::EnableCommand(std::uint16_t command) {
    if (TProgram::application) TProgram::application->SetCommandState(command, true);
}
void TView::DisableCommand(std::uint16_t command) {
    if (TProgram::application) TProgram::application->SetCommandState(command, false);
}

namespace {

// Places a view at p with size s inside limits, as far as the drag mode demands.
void MoveGrow(TView& v, TPoint p, TPoint s, std::uint8_t mode, const TRect& limits, TPoint minSize,
              TPoint maxSize) {
    // Size is settled before position, because the position limits below depend on the final width
    // and height.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Growing stops at the limits' far edge (a view already past it only keeps its size).
    if (s.x > v.size.x) s.x = std::max(v.size.x, std::min(s.x, limits.b.x - p.x));
    // With p.y 5, height 10 and a bottom limit of 20, a request for 30 rows gives 15. With p.y 15
    // only 5 would fit, so the height stays 10.
    if (s.y > v.size.y) s.y = std::max(v.size.y, std::min(s.y, limits.b.y - p.y));
    // At least one cell of the view stays inside the limits.
    p.x = std::clamp(p.x, limits.a.x - s.x + 1, limits.b.x - 1);
    // For limits 0 to 25 and height 5, p.y may run from -4 to 24; the dmLimit flags below tighten
    // this to whole edges.
    p.y = std::clamp(p.y, limits.a.y - s.y + 1, limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    v.Locate(TRect(p, p + s));
}

}  // namespace

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.what == evMouseDown) {
        // origin is relative to the owner, so the mouse position is brought into the owner's
        // coordinates as well.
        const TPoint start = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
        const TPoint startOrigin = origin;
        const TPoint startSize = size;
        while (MouseEvent(event, evMouseMove)) {
            const TPoint m = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
            // The distance is taken from the press point, not the last event, so clamped steps add
            // no drift: pressed at (12,3) and now at (15,4), an origin of (10,3) becomes (13,4).
            const TPoint d = m - start;
            if (mode & dmDragMove) {
                MoveGrow(*this, startOrigin + d, size, mode, limits, minSize, maxSize);
            } else {
                MoveGrow(*this, origin, startSize + d, mode, limits, minSize, maxSize);
            }
        }
    } else {
        const TRect saved = GetBounds();
        bool done = false;
        while (!done) {
            GetEvent(event);
            // Quitting leaves the view at the bounds reached so far; only Esc goes back to the
            // saved ones.
            if (TProgram::application && TProgram::application->Quitting()) break;
            if (event.what != evKeyDown) continue;
            TPoint p = origin;
            TPoint s = size;
            const bool shift = (event.shiftState & kbShift) != 0;
            switch (event.keyCode) {
                case kbLeft: (shift ? s.x : p.x) -= 1; break;
                case kbRight: (shift ? s.x : p.x) += 1; break;
                case kbUp: (shift ? s.y : p.y) -= 1; break;
                case kbDown: (shift ? s.y : p.y) += 1; break;
                case kbCtrlLeft: p.x -= 8; break;
                case kbCtrlRight: p.x += 8; break;
                case kbHome: p.x = limits.a.x; break;
                case kbEnd: p.x = limits.b.x - s.x; break;
                case kbPgUp: p.y = limits.a.y; break;
                case kbPgDn: p.y = limits.b.y - s.y; break;
                case kbEnter: done = true; break;
                case kbEsc: Locate(saved); done = true; break;
                default: break;
            }
            // Leaves before MoveGrow, since p and s still hold the bounds from before Esc restored
            // the saved ones.
            if (done) break;
            // A key for an action the mode does not allow has its change undone here and on the
            // next line.
            if (!(mode & dmDragMove)) p = origin;
            if (!(mode & dmDragGrow)) s = size;
            MoveGrow(*this, p, s, mode, limits, minSize, maxSize);
        }
    }
    // Both branches must come through here, or GetHelpCtx would go on reporting hcDragging.
    SetState(sfDragging, false);
}

TView* message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info) {
    if (!receiver) return nullptr;
    TEvent e;
    e.what = what;
    e.command = command;
    e.info = info;
    receiver->HandleEvent(e);
    // info is a view only after ClearEvent; in an event nobody cleared it still holds the caller's
    // argument, so the result is null.
    return e.what == evNothing ? static_cast<TView*>(e.info) : nullptr;
}
