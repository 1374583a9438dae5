// The framework's example program: a menu bar and a status line from the resource
// file, hints from its string list, two windows that can be moved, resized, zoomed
// and switched, more windows on F3, a message box, and on F2 a dialog with an input
// line with a drop-down, radio buttons, a list box, a memo and the file dialog; its
// OK shows what was entered in a message box. It runs in a terminal
// (framework_example) and headless in the framework's tests.
#pragma once

#include "framework/program.h"
#include "framework/resource.h"
#include "framework/string_collection.h"

constexpr std::uint16_t cmExampleAbout = 100;
constexpr std::uint16_t cmOpenWindow = 200;
constexpr std::uint16_t cmShowMessage = 201;
constexpr std::uint16_t cmShowDialog = 202;
constexpr std::uint16_t cmPaletteColor = 107;
constexpr std::uint16_t cmPaletteMono = 119;

class TExampleApp : public TApplication {
public:
    TExampleApp(TScreenDriver& driver, const TResourceFile& resources);

    std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds) override;
    std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds) override;
    void HandleEvent(TEvent& event) override;
    void OpenWindow();
    void ShowDialog();
    std::uint16_t lastMessageResult = 0;

private:
    const TResourceFile& resources_;
    int windows_ = 0;
    TStringCollection plants_;
};
