// Palettes. A view's palette maps its colour indices (1-based) to indices of its
// owner's palette; the application's palette at the top maps them to attribute bytes.
// An empty palette passes indices through unchanged.
// The three default application palettes (colour, black and white, monochrome) have
// 71 entries: 1 desktop, 2-7 menus and status line, 8-15 blue, 16-23 cyan and 24-31
// gray windows, 32-63 dialogs, 64-71 the help window. An application may return its
// own palettes from TProgram::GetPalette instead.
#pragma once

#include <string>

using TPalette = std::string;

constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

const TPalette& DefaultAppPalette(int which);

// Palettes of the standard views, in their owners' index space.
namespace palettes {
inline const TPalette kBlueWindow = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
inline const TPalette kCyanWindow = "\x10\x11\x12\x13\x14\x15\x16\x17";
inline const TPalette kGrayWindow = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
// The dialog palette: entries 1..32 are the application's 32..63.
TPalette Dialog();
inline const TPalette kMenu = "\x02\x03\x04\x05\x06\x07";
inline const TPalette kDeskTop = "\x01";
}  // namespace palettes
