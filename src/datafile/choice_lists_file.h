// The history file (NAME.HST) beside a data file: the choice lists and the file dialogs'
// name history, as the history block's image (a 16-bit count N, then N bytes of the
// block; see framework/history_block.h).
//   LoadChoiceLists reads the count first and refuses a count beyond the block without
//     reading further; a file shorter than its count or with a damaged entry leaves the
//     block empty (Unreadable). A file that exists but cannot be opened leaves the block
//     as it was (NotOpened), as does a missing one (NoFile).
//   SaveChoiceLists writes the image to a temporary file beside the target, commits it and
//     renames it over the target only when complete: a failed write keeps the old file.
//   KeepDamagedHistory moves a history file that did not load to NAME.HSK beside it
//     (replacing an older one), so that the lists saved at close do not destroy it.
#pragma once

#include <string>

#include "framework/history_block.h"
#include "platform/dos_error.h"

namespace datafile {

enum class ChoiceListsLoad { Loaded, NoFile, NotOpened, Unreadable };

ChoiceListsLoad LoadChoiceLists(const std::string& path, THistoryBlock& block);
platform::DosCode SaveChoiceLists(const std::string& path, const THistoryBlock& block);

// Where KeepDamagedHistory puts the file: NAME.HSK, taking the spelling of an existing one.
std::string DamagedHistoryPath(const std::string& path);
platform::DosCode KeepDamagedHistory(const std::string& path);

}  // namespace datafile
