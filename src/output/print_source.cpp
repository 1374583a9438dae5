/*
 * Looks names up through the index and keeps the record found, behind the callbacks that
 * PrintPages calls.
 */
#include "output/print_source.h"

#include "platform/codepage.h"
#include "store/index/index_commands.h"
#include "store/table/index_hooks.h"

namespace output {

bool ListedRecords::Find(const std::string& name) {
    // Cleared first, so that a failed lookup does not leave the previous record in place.
    record_.reset();
    const store::table::TableCode code = store::index::FIND(platform::UpCaseText(name));
    if (code != 0) {
        failure_ = code;
        return false;
    }
    if (!store::index::Found()) return false;
    record_.emplace(store::table::CurrentRecord());
    return true;
}

PrintSource ListedRecords::Source(std::function<bool()> keepGoing) {
    // A lookup failure ends the printing before the next name. The callbacks hold this, so the
    // object must outlive them.
    return {[this, keepGoing = std::move(keepGoing)] { return failure_ == 0 && keepGoing(); },
            [this](const std::string& name) { return Find(name); }, [this](int n) { return Field(n); }};
}

}  // namespace output
