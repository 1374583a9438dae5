// The field texts of a raw record of the selected table's layout, as the export writes them:
// a C field's straight from the record's bytes, the others made in one record view into
// reused strings, so that a line costs no allocation. One RecordTexts serves one thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/table/dbf_layout.h"

namespace interchange {

class RecordTexts {
public:
    explicit RecordTexts(const store::table::TableLayout& layout);

    // Valid until the next call and as long as raw.
    std::span<const std::string_view> Of(const std::uint8_t* raw);

private:
    const store::table::TableLayout& layout_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::string> made_;
    std::vector<std::string_view> texts_;
};

}  // namespace interchange
