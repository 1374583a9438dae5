/*
 * Draws the bar and turns mouse, wheel and key input into changes of value. The input paths all
 * end in SetValue and so in SetParams, which clamps, redraws and then tells the owner; none of
 * them needs limits of its own. IndicatorPos maps the value to a cell for both drawing and hit
 * tests, and a drag applies the reverse of that formula.
 */
#include "framework/scroll_bar.h"

#include <algorithm>
#include <memory>

#include "framework/group.h"
#include "framework/keys.h"

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    growMode = Vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
    eventMask |= evMouseWheel | evMouseAuto;
}

void TScrollBar::SetParams(int v, int min, int max, int pg, int ar) {
    // An inverted range collapses to min, because clamp needs min <= max: value 50 with min 10 and
    // max 5 becomes 10.
    max = std::max(min, max);
    v = std::clamp(v, min, max);
    const bool changed = v != value;
    // New steps alone need no redraw, since Draw does not use them.
    const bool redraw = changed || min != minVal || max != maxVal;
    value = v;
    minVal = min;
    maxVal = max;
    pgStep = pg;
    arStep = ar;
    if (redraw) DrawView();
    if (changed && owner) message(owner, evBroadcast, cmScrollBarChanged, this);
}

int TScrollBar::IndicatorPos() const {
    const int track = Length() - 3;  // cells between the arrows, less the indicator
    if (maxVal == minVal || track <= 0) return 1;
    // With 23 cells the track is 20, so value 50 of 0 to 100 stands at 1 + 50 * 20 / 100 = 11;
    // maxVal lands on 21, just before the arrow.
    return 1 + static_cast<int>(static_cast<long>(value - minVal) * track / (maxVal - minVal));
}

void TScrollBar::Draw() {
    // Palette: 1 track, 2 arrows, 3 indicator.
    const int n = Length();
    TDrawBuffer b(n);
    b.MoveChar(0, 0xB1, GetColor(1), n);
    b[0] = TCell{static_cast<std::uint8_t>(Vertical() ? 0x1E : 0x11), GetColor(2)};
    b[n - 1] = TCell{static_cast<std::uint8_t>(Vertical() ? 0x1F : 0x10), GetColor(2)};
    if (n > 2) b[IndicatorPos()] = TCell{0xFE, GetColor(3)};
    if (Vertical()) {
        for (int y = 0; y < n; ++y) {
            TDrawBuffer one(1);
            one[0] = b[y];
            WriteLine(0, y, 1, 1, one);
        }
    } else {
        WriteLine(0, 0, n, 1, b);
    }
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseWheel && Vertical()) {
        SetValue(value + event.mouse.wheel * arStep * 3);
        ClearEvent(event);
    } else if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        TEvent e = event;
        const TPoint p = MakeLocal(e.mouse.where);
        const int at = Vertical() ? p.y : p.x;
        const int n = Length();
        if (at == IndicatorPos() && n > 3) {
            while (MouseEvent(e, evMouseMove)) {
                const TPoint q = MakeLocal(e.mouse.where);
                const int pos = std::clamp((Vertical() ? q.y : q.x), 1, n - 2);
                // The reverse of IndicatorPos: with 23 cells and a range of 0 to 100, cell 6 gives
                // 5 * 100 / 20 = 25, and the last track cell gives exactly maxVal.
                SetValue(minVal + static_cast<int>(static_cast<long>(pos - 1) * (maxVal - minVal) / std::max(1, n - 3)));
            }
        } else {
            auto step = [&](int cell) {
                if (cell <= 0) return -arStep;
                if (cell >= n - 1) return arStep;
                return cell < IndicatorPos() ? -pgStep : pgStep;
            };
            int delta = step(at);
            SetValue(value + delta);
            while (MouseEvent(e, evMouseAuto)) SetValue(value + delta);
        }
        ClearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible) && (options & ofPostProcess)) {
        int v = value;
        if (Vertical()) {
            switch (event.keyCode) {
                case kbUp: v -= arStep; break;
                case kbDown: v += arStep; break;
                case kbPgUp: v -= pgStep; break;
                case kbPgDn: v += pgStep; break;
                case kbCtrlPgUp: v = minVal; break;
                case kbCtrlPgDn: v = maxVal; break;
                // Returning without ClearEvent leaves other keys to other views; a known key is
                // consumed even when the value is already at its limit.
                default: return;
            }
        } else {
            switch (event.keyCode) {
                case kbLeft: v -= arStep; break;
                case kbRight: v += arStep; break;
                case kbCtrlLeft: v -= pgStep; break;
                case kbCtrlRight: v += pgStep; break;
                case kbHome: v = minVal; break;
                case kbEnd: v = maxVal; break;
                default: return;
            }
        }
        SetValue(v);
        ClearEvent(event);
    }
}

TScrollBar* StandardScrollBar(TGroup& window, bool vertical) {
    const TPoint s = window.size;
    // Both bars leave the frame's corners free: in a 40 x 10 window the vertical one takes column
    // 39, rows 1 to 8, and the horizontal one row 9, columns 2 to 37.
    const TRect r = vertical ? TRect(s.x - 1, 1, s.x, s.y - 1) : TRect(2, s.y - 1, s.x - 2, s.y);
    auto bar = std::make_unique<TScrollBar>(r);
    bar->options |= ofPostProcess;
    return window.Insert(std::move(bar));
}
