// TScrollBar: a vertical bar (width 1) or a horizontal one (height 1) with arrows, a
// track and an indicator for value in [minVal, maxVal]. A click on an arrow steps by
// arStep, on the track pages by pgStep, a drag moves the indicator, the wheel steps.
// With ofPostProcess set it also takes the movement keys the focused view leaves
// (vertical: Up, Down, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn; horizontal: Left, Right,
// Ctrl-Left, Ctrl-Right, Home, End). Every change of value sends the broadcast
// cmScrollBarChanged (info: the bar) to its owner.
#pragma once

#include "framework/view.h"

constexpr std::uint16_t cmScrollBarChanged = 53;
constexpr std::uint16_t cmScrollBarClicked = 54;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x04\x05\x05"; }

    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max) { SetParams(value, min, max, pgStep, arStep); }
    void SetValue(int v) { SetParams(v, minVal, maxVal, pgStep, arStep); }
    void SetStep(int pg, int ar) { SetParams(value, minVal, maxVal, pg, ar); }
    bool Vertical() const { return size.x == 1; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

private:
    int Length() const { return Vertical() ? size.y : size.x; }
    int IndicatorPos() const;
};

class TGroup;
// Inserts a scroll bar on the right (vertical) or bottom (horizontal) edge of a window's
// frame, taking the movement keys (ofPostProcess), and returns it.
TScrollBar* StandardScrollBar(TGroup& window, bool vertical);
