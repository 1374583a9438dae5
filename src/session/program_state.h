// The program-wide state that ties the Parts of the program together. Each item has one
// owner that changes it: the data file lifecycle (DataFileOpen, DataKind, KindList,
// NameList, the two windows, the data file path and its parts), the application's
// start-up and shut-down (HintList), the About command (FirstAbout) and the help
// command (InHelp). Everyone else only reads it.
#pragma once

#include <optional>
#include <string>

#include "framework/string_collection.h"
#include "framework/string_list.h"
#include "store/record_schema.h"

class TWindow;

namespace session {

inline constexpr std::size_t kHistorySize = 8192;  // the choice lists and name history

extern bool DataFileOpen;
extern store::DataKind DataKind;              // valid while DataFileOpen
extern std::optional<TStringList> KindList;   // HINT_WDY or HINT_GRB while a file is open
extern std::optional<TStringCollection> NameList;  // the Plant List's names
extern TWindow* PlantListWindow;
extern TWindow* RecordDisplayWindow;
extern std::string DataFilePath;
extern std::string DataDir;   // with its trailing "/"
extern std::string DataName;
extern std::string DataExt;   // with its leading "."
extern std::optional<TStringList> HintList;   // HINT_1, from start-up to shut-down
extern bool FirstAbout;
extern bool InHelp;

// Back to the values at program start (for tests).
void ResetProgramState();

}  // namespace session
