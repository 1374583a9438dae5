// The result of an index operation: 0 for success, else the table layer's error code
// (store/table/error_codes.h) and the message the user is shown. Expected failures travel
// as a Status, never as exceptions.
#pragma once

#include <string>
#include <utility>

#include "store/table/error_codes.h"

namespace store::index {

struct [[nodiscard]] Status {
    store::table::TableCode code = 0;
    std::string message;

    bool ok() const { return code == 0; }
};

inline Status Ok() { return {}; }
inline Status Fail(store::table::TableCode code, std::string message) { return {code, std::move(message)}; }

}  // namespace store::index
