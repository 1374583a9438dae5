// The life of a data file on the screen: the New, Open and Close commands, opening a file
// named at start-up, and closing at shut-down. Opening brings up the Plant List and the
// Record Display window, loads the choice lists from NAME.HST (or sets them up from the
// kind list when there is none), switches the command states and fills the program-wide
// state (app/program_state.h); closing saves the lists and takes everything down again.
// Failures are shown in message boxes and leave the program without a file.
//   NewDataFile          cmNew: data kind, then a new name; refuses an existing name
//   OpenDataFileCommand  cmOpen: a name; offers to create it when it does not exist
//   OpenDataFile         a table by path (the start-up argument too); true when open
//   CloseDataFile        cmCloseFile and shut-down; the choice-list store is kept
// A data file's name always gets the extension ".DBF". The kind lists (HINT_WDY,
// HINT_GRB) come from resources.
#pragma once

#include <string_view>

#include "framework/resource.h"
#include "store/record_schema.h"

namespace datafile {

void NewDataFile(const TResourceFile& resources);
void OpenDataFileCommand(const TResourceFile& resources);
bool OpenDataFile(const TResourceFile& resources, std::string_view path);
void CloseDataFile();

// Creates an empty table of kind at path; an error is shown through DBFError.
bool CreateDataFile(std::string_view path, store::DataKind kind);

}  // namespace datafile
