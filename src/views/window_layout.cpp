/*
 * Splits the desktop's width between the open data file's two windows, doing nothing unless both
 * exist.
 */
#include "views/window_layout.h"

#include <algorithm>

#include "framework/window.h"

namespace views {
namespace {

constexpr int kRecordDisplayWidth = 80;  // the record block and the frame
constexpr int kFewestListColumns = 40;
constexpr int kMostListColumns = 80;

}  // namespace

void TileDataWindows(const session::DataFileState& file, TPoint desktop) {
    if (!file.IsOpen() || !file.open->plantListWindow || !file.open->recordDisplayWindow) return;
    TWindow& list = *file.open->plantListWindow;
    TWindow& display = *file.open->recordDisplayWindow;
    // A desktop 132 wide gives the list 52; at 100 the remaining 20 is raised to 40, leaving the
    // display 60.
    const int listWidth = std::clamp(desktop.x - kRecordDisplayWidth, kFewestListColumns, kMostListColumns);
    list.Locate(TRect(0, 0, listWidth, list.size.y));
    display.Locate(TRect(listWidth, 0, std::max(desktop.x, listWidth + 1), desktop.y));
}

}  // namespace views
