// messageBox: a modal dialog with a text and a row of buttons, run on the desktop
// through the application's event stream. Styles give the title ("Warning", "Error",
// "Information", "Confirm"); button flags choose the buttons; the result is the
// command of the button pressed, or cmCancel for Esc. A text that begins with
// character 3 is centred in every line (so is a later paragraph that begins with it).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/geometry.h"

constexpr std::uint16_t mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002;
constexpr std::uint16_t mfConfirmation = 0x0003;
constexpr std::uint16_t mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400;
constexpr std::uint16_t mfCancelButton = 0x0800;
// The No button is the default and has the focus, so that Enter keeps what the question
// would throw away; otherwise the first button is.
constexpr std::uint16_t mfNoDefault = 0x1000;
constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

std::uint16_t messageBox(std::string_view text, std::uint16_t options);
std::uint16_t messageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options);
