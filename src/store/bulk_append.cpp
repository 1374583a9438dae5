#include "store/bulk_append.h"

#include <memory>
#include <string>

#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store {

using store::table::TableCode;

TableCode AppendWithIndexBuiltOnce(const std::function<TableCode()>& append) {
    ErrorHaltOff halt;
    const store::table::RecordNumber before = store::table::RecCount();
    const std::string indexPath = IndexPathFor(store::table::DbfName());
    std::unique_ptr<store::table::IndexHooks> oldIndex = store::table::DetachIndexHooks();
    TableCode rc = 0;
    {
        WriteThroughOff committedOnce;
        rc = append();
    }
    if (rc == 0) rc = store::table::FlushDbf();
    const bool built = rc == 0;
    if (built) rc = BuildPlantIndex(indexPath);
    if (rc == 0) {
        if (oldIndex) oldIndex->Close();  // its file was replaced by the new build and is no longer used
        return 0;
    }
    // Nothing of the append stays: the table goes back to its records. A build that failed
    // may have replaced the index file before failing to open it: the index is built again
    // over the old records, and where that fails too the old one, which lists exactly them,
    // is put back. The failure to report is the first one.
    const std::string failure = store::table::TakeErrorMessage();
    TableCode cleanUp = store::table::CutBack(before);
    if (built && cleanUp == 0 && BuildPlantIndex(indexPath) == 0) {
        if (oldIndex) oldIndex->Close();
    } else if (oldIndex) {
        store::table::AttachIndexHooks(std::move(oldIndex));
    }
    return FirstFailure(rc, failure, cleanUp);
}

}  // namespace store
