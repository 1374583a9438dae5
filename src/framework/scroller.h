// TScroller: a view onto a larger text area of limit.x columns and limit.y lines; delta
// is the top-left cell shown. It follows its scroll bars (either may be null) and keeps
// them in step when ScrollTo or SetLimit change the view. Derived views draw from delta.
#pragma once

#include "framework/view.h"

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override { return "\x06\x07"; }

    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    TPoint delta;
    TPoint limit;

private:
    void UpdateBars();
};
