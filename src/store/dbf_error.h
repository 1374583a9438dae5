// The text of a DBFError report: what the program shows in a message box when an
// operation that may fail (opening, creating, indexing a data file, list files, export,
// import) ended with an error code. The message box itself belongs to the application.
//   "DBFError:" + code + " " + the code's text + CR + the table layer's message text.
// Work that cleans up after a failure (closing a table, removing a file) may report errors
// of its own; FirstFailure keeps the first failure's code and message (taken from the table
// layer right after it) as the table layer's error, or gives the later code when there was
// no first failure. Error halting must be off.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/table/layer_state.h"

namespace store {

std::string_view DBFErrorText(store::table::TableCode code);  // "Undefined error" for unknown codes
std::string ComposeDBFError(store::table::TableCode code, std::string_view message);
// Nothing for code 0; otherwise the composed text with the layer's message, which is
// taken (and so emptied).
std::optional<std::string> TakeDBFErrorReport(store::table::TableCode code);

inline store::table::TableCode FirstFailure(store::table::TableCode first, std::string firstMessage,
                                            store::table::TableCode later) {
    if (first == 0) return later;
    (void)store::table::TakeErrorMessage();
    return store::table::ReportError(first, std::move(firstMessage));
}

}  // namespace store
