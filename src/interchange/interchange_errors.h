// Export and import clean up after a failure (closing a table, removing a file), which
// may report errors of its own. FirstFailure keeps the first failure's code and message
// (taken from the table layer right after it) as the table layer's error, or gives the
// later code when there was no first failure.
#pragma once

#include <string>
#include <utility>

#include "store/table/layer_state.h"

namespace interchange {

inline store::table::TableCode FirstFailure(store::table::TableCode first, std::string firstMessage,
                                            store::table::TableCode later) {
    if (first == 0) return later;
    (void)store::table::TakeErrorMessage();
    return store::table::ReportError(first, std::move(firstMessage));  // error halting is off here
}

}  // namespace interchange
