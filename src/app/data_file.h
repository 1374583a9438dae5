// The life of a data file as the application drives it: New and Open (each with its
// dialogs), opening a file named at start-up, and closing. The data file lifecycle that
// creates, opens and closes tables, index, choice lists and windows is not in this
// build yet: these entry points keep the program's command wiring in place, so that it
// replaces them without the application changing. For now New does nothing, the Open
// command shows the file dialog and reports that data files cannot be opened yet.
// The resource file carries the kind lists that opening a file needs.
#pragma once

#include <string>
#include <string_view>

#include "framework/resource.h"

namespace app {

bool FileExists(const std::string& path);  // an existing regular file, name case-blind
void NewDataFile(const TResourceFile& resources);
void OpenDataFileCommand(const TResourceFile& resources);
// Opens the data file; true when it is open (DataFileOpen and the command states follow).
bool OpenDataFile(const TResourceFile& resources, std::string_view path);
void CloseDataFile();

}  // namespace app
