// TWindow: a framed group on the desktop with a title, a number (1..9 select it with
// Alt-digit, 0 for none), a palette choice and frame flags. It serves cmClose, cmZoom
// and cmResize (keyboard move and resize), moves the focus with Tab and Shift-Tab, and
// enables the window commands while it is selected.
#pragma once

#include <string>

#include "framework/group.h"

class TFrame;

constexpr std::uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
constexpr int wnNoNumber = 0;
constexpr int wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2;

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, int number);

    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    int number;
    int palette = wpBlueWindow;
    std::string title;
    TFrame* frame = nullptr;

    virtual void Close();
    virtual void Zoom();
    bool IsZoomed() const;
    // The interior: the bounds inside the frame, in the window's coordinates.
    TRect Interior() const;

    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) const override;
    TPalette GetPalette() const override;
    void Draw() override;

private:
    void UpdateWindowCommands(bool selected) const;
};
