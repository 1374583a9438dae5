// The program's command numbers (menu items, status-line keys, internal broadcasts). The
// help contexts are in session/help_contexts.h. The framework's own
// commands (cmQuit, cmMenu, cmClose, cmZoom, cmResize, cmNext, cmPrev, cmHelp, cmOK,
// cmCancel, cmYes, cmNo, cmDosShell) are in framework/commands.h.
#pragma once

#include <cstdint>

#include "framework/commands.h"

namespace session {

inline constexpr std::uint16_t cmNew = 30;
inline constexpr std::uint16_t cmOpen = 31;
inline constexpr std::uint16_t cmChangeDir = 35;
inline constexpr std::uint16_t cmAbout = 100;
inline constexpr std::uint16_t cmAddRecord = 101;
inline constexpr std::uint16_t cmBlackWhite = 102;
inline constexpr std::uint16_t cmSearchCharacteristics = 104;
inline constexpr std::uint16_t cmClearList = 105;
inline constexpr std::uint16_t cmCloseFile = 106;
inline constexpr std::uint16_t cmColor = 107;
inline constexpr std::uint16_t cmSearchCommonName = 108;
inline constexpr std::uint16_t cmCutName = 109;
inline constexpr std::uint16_t cmDeleteRecord = 111;
inline constexpr std::uint16_t cmDemo = 112;
inline constexpr std::uint16_t cmExport = 113;
inline constexpr std::uint16_t cmSearchFamily = 114;
inline constexpr std::uint16_t cmImport = 115;
inline constexpr std::uint16_t cmInformation = 116;
inline constexpr std::uint16_t cmLoadList = 117;
inline constexpr std::uint16_t cmModifyRecord = 118;
inline constexpr std::uint16_t cmMonochrome = 119;
inline constexpr std::uint16_t cmSearchNotes = 121;
inline constexpr std::uint16_t cmPack = 123;
inline constexpr std::uint16_t cmSearchPlantName = 124;
inline constexpr std::uint16_t cmPrint = 125;
inline constexpr std::uint16_t cmRebuildIndex = 126;
inline constexpr std::uint16_t cmSaveList = 127;
inline constexpr std::uint16_t cmShowAllNames = 128;
inline constexpr std::uint16_t cmUndelete = 129;
inline constexpr std::uint16_t cmUpdateFieldLists = 130;
inline constexpr std::uint16_t cmVideoMode = 131;

// Broadcasts between the program's views (info as noted).
inline constexpr std::uint16_t cmMakeIdCode = 1000;      // info: a plant name
inline constexpr std::uint16_t cmShowRecord = 1103;      // info: a name
inline constexpr std::uint16_t cmListAddName = 1108;     // info: a name
inline constexpr std::uint16_t cmListCutFocused = 1109;
inline constexpr std::uint16_t cmListClear = 1110;
inline constexpr std::uint16_t cmListChanged = 1111;
inline constexpr std::uint16_t cmListAddNames = 1113;    // info: a std::span<const std::string_view> of names

// The 21 commands that need an open data file.
inline constexpr std::uint16_t kDataCommands[] = {
    cmAddRecord, cmSearchCharacteristics, cmClearList, cmCloseFile, cmSearchCommonName, cmCutName,
    cmDeleteRecord, cmExport, cmSearchFamily, cmImport, cmLoadList, cmModifyRecord, cmSearchNotes,
    cmPack, cmSearchPlantName, cmPrint, cmRebuildIndex, cmSaveList, cmShowAllNames, cmUndelete,
    cmUpdateFieldLists};
// The data commands that write the table, its index or its history: not for a read-only file.
inline constexpr std::uint16_t kWriteCommands[] = {cmAddRecord, cmModifyRecord, cmDeleteRecord, cmUndelete,
                                                   cmPack,      cmRebuildIndex, cmImport,       cmUpdateFieldLists};
// The commands that only work while no data file is open.
inline constexpr std::uint16_t kNoFileCommands[] = {cmNew, cmOpen, ::cmDosShell};

}  // namespace session
