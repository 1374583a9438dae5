// The life of a data file on the screen: the New, Open and Close commands, opening the file
// named at start-up, and closing at shut-down. DataFileCommands is the one writer of the
// program state's data-file part (session/program_state.h). Opening brings up the Plant
// List and the Record Display window, loads the choice lists from NAME.HST (or sets them up
// from the kind list when there is none), switches the command states and fills the state;
// closing saves the lists and takes everything down again. Failures are shown in message
// boxes and leave the program without a file.
//   NewDataFile          cmNew: data kind, then a new name; refuses an existing name
//   OpenDataFileCommand  cmOpen: a name; offers to create it when it does not exist (No
//                        or Esc goes back to the dialog)
//   (after a refused name the file dialog opens again on it: session/file_choice.h)
//   OpenStartUpFile      the start-up file argument: opened when it exists; false when it
//                        names no existing data file (the caller tells the user)
//   OpenDataFile         a table by path; true when open
//   CloseDataFile        cmCloseFile and shut-down; the choice-list store is kept. Gives
//                        the text of the box when the lists could not be saved (a box
//                        shown while the program is quitting is not seen), else empty
// A data file that cannot be written, or whose folder cannot be written, opens read-only
// (store/data_file_table.h): one box says that changes cannot be saved, the commands that
// would write the table, its index or its history are disabled, and its choice lists are
// not saved on closing. A data file that another copy of the program (here or on another
// machine sharing the folder) has open for changes opens read-only in the same way, and its
// box says so instead.
// A data file cut short (fewer complete records than its header counts) opens with the
// records it holds, and one box gives both counts: saving a change makes the shorter
// count permanent. Records past its header's count (an addition or import cut short) are
// cut off at open, and one box says how many.
// A data file's name always gets the extension ".DBF". The kind lists (HINT_WDY,
// HINT_GRB) come from resources. Messages about an existing file name it as it is spelled
// on disk.
#pragma once

#include <span>
#include <string_view>

#include "framework/resource.h"
#include "platform/file.h"
#include "session/program_state.h"
#include "store/record_schema.h"
#include "views/plant_list_window.h"

namespace datafile {

class DataFileCommands {
public:
    // The state, the buffer and the resources must outlive the commands; clock times the
    // Plant List's type-ahead.
    DataFileCommands(session::DataFileState& state, std::span<std::uint8_t> recordBuffer,
                     const TResourceFile& resources, views::Clock clock);

    void NewDataFile();
    void OpenDataFileCommand();
    bool OpenStartUpFile(std::string_view argument);
    bool OpenDataFile(std::string_view path);
    std::string CloseDataFile();
    void PackDataFile();  // cmPack (datafile/maintenance.h), as the writer of the open file's lock
    // For a command that would write a read-only data file (they are disabled, but a
    // command can still be posted): the read-only box again, and true.
    bool RefuseWriting(std::uint16_t command) const;

private:
    void ShowReadOnly() const;
    // The chosen name with the extension ".DBF" as the state's path; false when its name
    // part is empty.
    bool TakeDataFileSpec(std::string_view chosen);
    void LoadOrSetUpChoiceLists(const std::string& historyPath);

    session::DataFileState& state_;
    std::span<std::uint8_t> recordBuffer_;
    const TResourceFile& resources_;
    views::Clock clock_;
};

// Creates an empty table of kind at path; an error is shown through DBFError.
bool CreateDataFile(std::string_view path, store::DataKind kind);

}  // namespace datafile
