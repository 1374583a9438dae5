// TDialog: a gray window for modal work. Esc gives cmCancel, Enter presses the default
// button (cmDefault broadcast), and cmOK, cmCancel, cmYes and cmNo end it when it runs
// modally. It can be moved and closed but not resized or zoomed.
#pragma once

#include "framework/window.h"

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view title);
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;
    bool Valid(std::uint16_t command) override;
};
