// TFrame: the border of a window: double line while the window is active, single line
// otherwise or while it is dragged; the title centred on top, the close icon [■] at the
// left, the zoom icon [↑]/[↕] and the window number at the right, the resize corner at
// the bottom right. Mouse actions on it close, zoom, move and resize the window.
#pragma once

#include "framework/view.h"

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
};
