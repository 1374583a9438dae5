// TDeskTop: the area between the menu bar and the status line, filled with the
// background pattern, holding the windows. It serves cmNext (the window at the back
// comes to the front) and cmPrev (the front window goes behind the other windows, still
// in front of the background).
#pragma once

#include "framework/group.h"

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, std::uint8_t pattern);
    void Draw() override;
    TPalette GetPalette() const override { return palettes::kDeskTop; }

private:
    std::uint8_t pattern_;
};

class TDeskTop : public TGroup {
public:
    static constexpr std::uint8_t kDefaultPattern = 0xB0;  // ░
    explicit TDeskTop(const TRect& bounds);
    void HandleEvent(TEvent& event) override;
    // The selectable windows, back to front.
    std::vector<TView*> Windows() const;
};
