// The simple dialog controls. TStaticText shows a text word-wrapped to its width; a
// text that begins with the centring mark (kCentreMark, character 3) is centred in every
// line, and so is a later paragraph that begins with it; Centred puts the mark before a
// text. TButton shows its title with a
// shadow and, when pressed, puts back its command: a click, Space or Enter while it has
// the focus, its Alt+hot letter (or the plain letter when the focused control does not
// take it), or Enter anywhere else in the dialog for the default button (cmDefault).
// A focused button is the default while it has the focus: the dialog's own default
// button (bfDefault) gives up its highlight meanwhile (cmGrabDefault/cmReleaseDefault).
// SetTitle changes the title at run time. TLabel shows a "~" text before a control and
// is linked to it: a click or its Alt letter focuses the control; it is highlighted
// while the control has the focus.
#pragma once

#include <string>

#include "framework/view.h"

inline constexpr char kCentreMark = '\x03';

std::string Centred(std::string_view text);

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);
    void Draw() override;
    TPalette GetPalette() const override { return "\x06"; }
    std::string text;
};

// Lines of text wrapped at width, centred (without the marks) where the text or the
// paragraph begins with kCentreMark.
std::vector<std::string> WrapStaticText(std::string_view text, int width);

constexpr std::uint8_t bfNormal = 0x00, bfDefault = 0x01;

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    TPalette GetPalette() const override { return "\x0A\x0B\x0C\x0D\x0E\x0F"; }
    void Press();
    void SetTitle(std::string_view newTitle);
    std::string title;
    std::uint16_t command;
    std::uint8_t flags;
};

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x07\x08\x09\x09"; }
    TView* link;

private:
    void FocusLink();
    bool light_ = false;
};
