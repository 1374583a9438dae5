// The records of the listed names, as a printout reads them. Find positions the record of a
// name through the name index (false for a name without a record: deleted since it was
// listed); Field appends a field of the record found last to out, without looking the table
// up again for each field. The first error of the table or index stops the printout and is kept for
// the report.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "print/print_pages.h"
#include "store/table/layer_state.h"
#include "store/table/record_view.h"

namespace print {

class ListedRecords {
public:
    bool Find(const std::string& name);
    void Field(int n, std::string& out) const {
        if (record_) record_->AppendFieldText(n, out);
    }
    store::table::TableCode Failure() const { return failure_; }

    // The source for PrintPages: keepGoing (the progress dialog's check) is asked before
    // each name while no error has stopped the printout.
    PrintSource Source(std::function<bool()> keepGoing);

private:
    store::table::TableCode failure_ = 0;
    std::optional<store::table::RecordView> record_;
};

}  // namespace print
