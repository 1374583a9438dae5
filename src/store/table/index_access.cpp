// What the index component uses of a work area (index_hooks.h).
#include <utility>

#include "store/table/index_hooks.h"
#include "store/table/table_internal.h"

namespace store::table {

void AttachIndexHooks(std::unique_ptr<IndexHooks> hooks) {
    WorkArea* area = QueryArea("AttachIndexHooks");
    // Without an area the hooks passed in are destroyed on return, and their Close is not called.
    if (!area) return;
    // Close has to come before the assignment below, which destroys the old hooks.
    if (area->index) area->index->Close();
    area->index = std::move(hooks);
}

std::unique_ptr<IndexHooks> DetachIndexHooks() { return std::move(SelectedArea().index); }

IndexHooks* AttachedIndexHooks() { return SelectedArea().index.get(); }

TableCode LoadRecordQuietly(RecordNumber n) {
    WorkArea* area = QueryArea("LoadRecordQuietly");
    if (!area) return ErrorCode();
    if (TableCode rc = LoadRecord(*area, n)) return rc;
    // Cleared only once the load has succeeded, since the position is now a real record.
    area->bof = area->eof = false;
    return 0;
}

void PositionPastEnd() {
    if (WorkArea* area = QueryArea("PositionPastEnd")) GoPastEnd(*area);
}

}  // namespace store::table
