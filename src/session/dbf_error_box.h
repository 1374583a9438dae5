// DBFError: shows the report of a table-layer error code in a warning box with an OK
// button ("DBFError:" code, its text, then the layer's message text, which is taken, and
// the outcome line when one is given, as "Nothing was imported.").
// Returns true when there was an error (code not 0) and it was shown; false for 0.
#pragma once

#include <string_view>

#include "store/table/layer_state.h"

namespace session {

bool DBFError(store::table::TableCode code, std::string_view outcome = {});

}  // namespace session
