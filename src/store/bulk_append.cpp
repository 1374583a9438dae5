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
    std::unique_ptr<store::table::IndexHooks> oldIndex = store::table::DetachIndexHooks();
    TableCode appended = 0;
    {
        WriteThroughOff committedOnce;
        appended = append();
    }
    const std::string appendFailure = store::table::TakeErrorMessage();
    TableCode rc = store::table::FlushDbf();
    if (rc == 0) rc = BuildPlantIndex(IndexPathFor(store::table::DbfName()));
    if (rc != 0 && oldIndex) {
        const std::string buildFailure = store::table::TakeErrorMessage();
        store::table::AttachIndexHooks(std::move(oldIndex));
        store::table::ReportError(rc, buildFailure);
    } else if (oldIndex) {
        oldIndex->Close();  // its file was replaced by the new build and is no longer used
    }
    return FirstFailure(appended, appendFailure, rc);
}

}  // namespace store
