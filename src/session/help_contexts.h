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
inline constexpr std::uint16_t hcClearCriteriaButton = 1113;  // the characteristics form's Clear
inline constexpr std::uint16_t hcPrintBorders = 1114;     // + the style (1115..1117)
inline constexpr std::uint16_t hcPrintPort = 1118;        // + the port (1119 LPT1 .. 1121 LPT3)
inline constexpr std::uint16_t hcDataKindButtons = 1122;  // + the button's index (1123 herbaceous)
inline constexpr std::uint16_t hcFileFormatButtons = 1124;  // + the format (1125 tab, 1126 comma)
inline constexpr std::uint16_t hcRegistrationFormButton = 1127;
inline constexpr std::uint16_t hcSpreadsheetFormat = 1128;  // the format dialog's fourth format
inline constexpr std::uint16_t hcOpenFileDialog = 1129;
// The record dialog's fields.
inline constexpr std::uint16_t hcNotesField = 1130;
inline constexpr std::uint16_t hcChoiceField = 1131;
inline constexpr std::uint16_t hcCriterionField = 1132;
inline constexpr std::uint16_t hcPlantNameField = 1133;
inline constexpr std::uint16_t hcCommonNameField = 1134;
inline constexpr std::uint16_t hcFamilyField = 1135;
inline constexpr std::uint16_t hcIdCodeField = 1136;
inline constexpr std::uint16_t hcOrderedCriterionField = 1137;  // a criterion on an ordered field
inline constexpr std::uint16_t hcHelpWindow = 1453;
// Find by any name: the text typed and the list of plants found, and its button.
inline constexpr std::uint16_t hcAnyNameText = 1081;
inline constexpr std::uint16_t hcListAllShownButton = 1082;
// Compare Plants: the comparison and its two buttons.
inline constexpr std::uint16_t hcCompareView = 1083;
inline constexpr std::uint16_t hcComparePrintButton = 1084;
inline constexpr std::uint16_t hcCompareCsvButton = 1086;

}  // namespace session
