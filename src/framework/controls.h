// The two controls that message boxes need. TStaticText shows a text word-wrapped to
// its width; a paragraph that begins with character 3 is centred. TButton shows its
// title with a shadow and, when pressed (click, Space while focused, Alt+hot letter,
// or Enter for the default button through cmDefault), puts back its command.
#pragma once

#include <string>

#include "framework/view.h"

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);
    void Draw() override;
    TPalette GetPalette() const override { return "\x06"; }
    std::string text;
};

// Lines of text wrapped at width; a line that starts a paragraph with character 3 is
// returned centred (without the 3).
std::vector<std::string> WrapStaticText(std::string_view text, int width);

constexpr std::uint8_t bfNormal = 0x00, bfDefault = 0x01;

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x0A\x0B\x0C\x0D\x0E\x0F"; }
    void Press();
    std::string title;
    std::uint16_t command;
    std::uint8_t flags;
};
