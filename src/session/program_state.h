// The program-wide state: one object, owned by the application object and lent to the
// commands it runs. Every item has one writer; everyone else gets the state as const.
//   dataFile   written by the data-file commands (datafile/) only: the data file's path
//              (the name last chosen or opened; directory, name and extension are derived
//              from it) and, while a file is open, the open file's kind, kind list, name
//              list and two windows. The name list's contents change only in the Plant
//              List window, which holds the collection; others send it broadcasts.
//              The any-name catalogue is a cache that Find by any name fills.
//   hintList, firstAbout, inHelp   written by the application object (start-up and
//              shut-down, the About command, help).
//   recordBuffer   the program's one record buffer, lent to the table layer for every
//              table the program opens; record contents are read and written through the
//              table layer's field calls, never here.
// The table's write lock is part of the open data file: a second copy of the program, here
// or on another machine that shares the folder, opens a data file that is open here for
// reading only.
// The result of the last FIND is not here: the index layer sets it inside FIND and the
// caller reads it at once (store/index/index_commands.h), so it has no other writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/string_collection.h"
#include "framework/string_list.h"
#include "platform/file_lock.h"
#include "store/name_catalogue_reader.h"
#include "store/record_schema.h"

class TWindow;

namespace session {

inline constexpr std::size_t kHistorySize = 8192;  // the choice lists and name history

// A data file while it is open. Its address stays the same while it is open: the two
// windows hold references to its kind list and name list.
struct OpenDataFile {
    store::DataKind kind = store::DataKind::Landscape;
    TStringList kindList;    // HINT_WDY or HINT_GRB
    TStringCollection names; // the Plant List's names (NameList)
    TWindow* plantListWindow = nullptr;
    TWindow* recordDisplayWindow = nullptr;
    platform::FileLock lock;  // held on the table while it is open for changes
    // Nothing may be written to the table, its index or its history (it cannot be written, or
    // another copy has it open for changes): the commands that would are disabled and
    // refused (session/command_states.h).
    bool readOnly = false;
    // The names Find by any name searches, read in the background on its first use and
    // again when the table file has changed since. A cache: that command alone uses it,
    // also through the const state it is lent, and it goes with the file.
    mutable store::NameCatalogueReader anyNames;
};

struct DataFileState {
    std::string path;                 // the data file's path as chosen or opened
    std::optional<OpenDataFile> open; // while a data file is open

    bool IsOpen() const { return open.has_value(); }
    std::string Dir() const;   // with its trailing "/"; empty for a bare name
    std::string Name() const;  // without directory and extension
    std::string Ext() const;   // with its leading "."; empty when there is none
};

struct ProgramState {
    DataFileState dataFile;
    std::optional<TStringList> hintList;  // HINT_1, from start-up to shut-down
    bool firstAbout = true;
    bool inHelp = false;
    std::array<std::uint8_t, store::kPlantBufferSize> recordBuffer{};
};

}  // namespace session
