// Where the open data file's two windows go beyond the places they are made at: on a desktop
// wider than 80 columns when the file opens, and wherever Tile (Window menu) is chosen.
// Tiled, the Plant List stands at the left edge, as wide as the desktop leaves beside a
// Record Display 80 columns wide (the whole record block inside; the Plant List at least its
// own 40 columns and at most 80), and the Record Display fills the rest of the width and the
// whole height. A Plant List 60 columns wide or more shows each plant's common name beside
// its name. At 80 columns a file opens with the windows where they are made.
#pragma once

#include "framework/geometry.h"
#include "session/program_state.h"

namespace views {

inline constexpr int kNarrowDesktop = 80;

void TileDataWindows(const session::DataFileState& file, TPoint desktop);

}  // namespace views
