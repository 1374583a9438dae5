// The text of a DBFError report: what the program shows in a message box when an
// operation that may fail (opening, creating, indexing a data file, list files, export,
// import) ended with an error code. The message box itself belongs to the application.
//   "DBFError:" + code + " " + the code's text + CR + the table layer's message text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/table/layer_state.h"

namespace store {

std::string_view DBFErrorText(store::table::TableCode code);  // "Undefined error" for unknown codes
std::string ComposeDBFError(store::table::TableCode code, std::string_view message);
// Nothing for code 0; otherwise the composed text with the layer's message, which is
// taken (and so emptied).
std::optional<std::string> TakeDBFErrorReport(store::table::TableCode code);

}  // namespace store
