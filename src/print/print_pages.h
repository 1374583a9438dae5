// The page layout of a printout: "Page:1" (no line end), then the record blocks of the
// listed names, three to a page; before the block that would be the fourth on a page
// come a line end, a form feed and the next "Page:n"; after the last block a line end
// and a form feed. So no page is ever empty, also when records are skipped.
// A name whose record cannot be found (deleted since it was listed) is skipped.
// keepGoing is asked before each name (the progress dialog's check); printing stops when
// it says no or when a write fails, and the closing line end and form feed are written
// either way. A record's block goes to the output in one write, with the page break before
// it. Returns false when a write failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/output_device.h"
#include "views/record_block.h"

namespace print {

struct PrintSource {
    std::function<bool()> keepGoing;
    // Positions the record of a listed name; false when there is none.
    std::function<bool(const std::string& name)> find;
    views::FieldSource field;
};

inline constexpr int kBlocksPerPage = 3;
inline constexpr char kFormFeed = '\f';

bool PrintPages(OutputDevice& out, const views::BorderSet& borders, const views::DisplayLabels& labels,
                const std::vector<std::string>& names, const PrintSource& source);

}  // namespace print
