// The program's command numbers: the registry of the commands its menu items and status-line
// keys give, the broadcasts between its views and the commands of its own dialogs. The help
// contexts are in session/help_contexts.h. The framework's own commands (cmQuit, cmMenu,
// cmClose, cmZoom, cmResize, cmNext, cmPrev, cmHelp, cmOK, cmCancel, cmYes, cmNo,
// cmDosShell) are in framework/commands.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "framework/commands.h"

namespace session {

// What a command needs of the data file to be enabled. The data file lifecycle switches the
// commands that need it open, writable or closed (session/command_states.h); the others stay
// as they are.
enum class FileNeed : std::uint8_t {
    any,  // never switched by the data file
    open,  // a data file is open: the data commands
    writable,  // a data file is open that is not read-only: the commands that write the table, its index or its history
    closed,  // no data file is open
};

// The registry: one row for each command the application's command table serves, as
// X(name, number, what it needs of the data file). Each row defines the constant
// session::name and a row of kProgramCommands; the resource compiler (tools/rescomp) knows
// the names from there, so resources/menus.txt writes them as they stand here. The numbers
// stay as they are: resource files and demo scripts rely on them.
#define ORVA_PROGRAM_COMMANDS(X)          \
    X(cmNew, 30, closed)                  \
    X(cmOpen, 31, closed)                 \
    X(cmChangeDir, 35, any)               \
    X(cmAbout, 100, any)                  \
    X(cmAddRecord, 101, writable)         \
    X(cmBlackWhite, 102, any)             \
    X(cmSearchCharacteristics, 104, open) \
    X(cmClearList, 105, open)             \
    X(cmCloseFile, 106, open)             \
    X(cmColor, 107, any)                  \
    X(cmSearchCommonName, 108, open)      \
    X(cmCutName, 109, open)               \
    X(cmDeleteRecord, 111, writable)      \
    X(cmDemo, 112, any)                   \
    X(cmExport, 113, open)                \
    X(cmSearchFamily, 114, open)          \
    X(cmImport, 115, writable)            \
    X(cmInformation, 116, any)            \
    X(cmLoadList, 117, open)              \
    X(cmModifyRecord, 118, writable)      \
    X(cmMonochrome, 119, any)             \
    X(cmSearchNotes, 121, open)           \
    X(cmPack, 123, writable)              \
    X(cmSearchPlantName, 124, open)       \
    X(cmPrint, 125, open)                 \
    X(cmRebuildIndex, 126, writable)      \
    X(cmSaveList, 127, open)              \
    X(cmShowAllNames, 128, open)          \
    X(cmUndelete, 129, writable)          \
    X(cmUpdateFieldLists, 130, writable)  \
    X(cmVideoMode, 131, any)              \
    X(cmUndoListChange, 132, open)        \
    X(cmSearchAnyName, 133, open)         \
    X(cmCompareMarked, 134, open)         \
    X(cmTile, 135, open)

struct ProgramCommand {
    std::uint16_t number;
    std::string_view name;
    FileNeed need;
};

#define ORVA_COMMAND_CONSTANT(name, number, need) inline constexpr std::uint16_t name = (number);
ORVA_PROGRAM_COMMANDS(ORVA_COMMAND_CONSTANT)
#undef ORVA_COMMAND_CONSTANT

inline constexpr ProgramCommand kProgramCommands[] = {
#define ORVA_COMMAND_ROW(name, number, need) {(number), #name, FileNeed::need},
    ORVA_PROGRAM_COMMANDS(ORVA_COMMAND_ROW)
#undef ORVA_COMMAND_ROW
};
#undef ORVA_PROGRAM_COMMANDS

consteval bool ProgramCommandNumbersDiffer() {
    for (std::size_t i = 0; i < std::size(kProgramCommands); ++i) {
        for (std::size_t j = i + 1; j < std::size(kProgramCommands); ++j) {
            if (kProgramCommands[i].number == kProgramCommands[j].number) return false;
        }
    }
    return true;
}
static_assert(ProgramCommandNumbersDiffer(), "two program commands share a number");

// Broadcasts between the program's views (info as noted).
inline constexpr std::uint16_t cmMakeIdCode = 1000;  // info: a plant name
inline constexpr std::uint16_t cmShowRecord = 1103;  // info: a name
inline constexpr std::uint16_t cmListAddName = 1108;  // info: a name
inline constexpr std::uint16_t cmListCutFocused = 1109;
inline constexpr std::uint16_t cmListClear = 1110;
inline constexpr std::uint16_t cmListChanged = 1111;
inline constexpr std::uint16_t cmListAddNames = 1113;  // info: a std::span<const std::string_view> of names
inline constexpr std::uint16_t cmListSearchResult = 1114;  // info: a const std::int64_t*, the names found

// Commands inside the program's own dialogs, handled there.
inline constexpr std::uint16_t cmStartPause = 4700;  // the print progress dialog's Start/Pause/Continue button
inline constexpr std::uint16_t cmClearCriteria = 4701;  // the characteristics form's Clear button
inline constexpr std::uint16_t cmListAllShown = 4702;  // Find by any name: list every plant shown
inline constexpr std::uint16_t cmComparePrint = 4703;  // Compare Plants: print the comparison
inline constexpr std::uint16_t cmCompareSaveCsv = 4704;  // Compare Plants: save it as CSV

}  // namespace session
