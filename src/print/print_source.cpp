/*
 * Feeds a printout from the table: Find keeps the record of a name for the field reads that
 * follow, and a failed lookup makes the next keepGoing answer no.
 */
#include "print/print_source.h"

#include "store/data_file_table.h"
#include "store/table/record_access.h"

namespace print {

bool ListedRecords::Find(const std::string& name) {
    record_.reset();
    bool found = false;
    if (const store::table::TableCode code = store::FindListedName(name, &found)) {
        failure_ = code;
        return false;
    }
    if (!found) return false;
    record_.emplace(store::table::CurrentRecord());
    return true;
}

PrintSource ListedRecords::Source(std::function<bool()> keepGoing) {
    // The functions capture this, so the ListedRecords must outlive the returned source.
    return {[this, keepGoing = std::move(keepGoing)] { return failure_ == 0 && keepGoing(); },
            [this](const std::string& name) { return Find(name); }, [this](int n, std::string& out) { Field(n, out); }};
}

}  // namespace print
