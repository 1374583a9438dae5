// The help contexts that the program's own code gives its views and looks at. Menu items and
// status-line entries carry theirs in resources/menus.txt. Each context here has a hint in
// HINT_1 (resources/hints.txt) and a help topic (resources/help/); a test holds the three
// sources together and keeps every other source file from defining a context of its own.
#pragma once

#include <cstdint>

namespace session {

inline constexpr std::uint16_t hcPlantList = 1000;
inline constexpr std::uint16_t hcOkButton = 1110;
inline constexpr std::uint16_t hcCancelButton = 1112;
inline constexpr std::uint16_t hcDataKindButtons = 1122;  // + the button's index (1123 herbaceous)
inline constexpr std::uint16_t hcOpenFileDialog = 1129;
inline constexpr std::uint16_t hcHelpWindow = 1453;

}  // namespace session
