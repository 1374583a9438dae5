/*
 * Finds plant records by name and writes them. A lookup goes through the index with a normalised
 * key and is then checked against the name stored in the record. Each write fills or marks the
 * current record, then flushes, and stops at the first nonzero code.
 */
#include "editing/record_writes.h"

#include "session/text.h"
#include "store/index/index_commands.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace editing {

using store::table::TableCode;

namespace {

// The key FindPlant looks for: the name trimmed and upper-cased.
std::string NameKey(std::string_view name) { return session::UpCaseText(session::TrimText(name)); }

}  // namespace

bool FindPlant(std::string_view name) {
    const std::string key = NameKey(name);
    if (key.empty() || store::index::FIND(key) != 0 || !store::index::Found()) return false;
    // FIND for ROSA may stop at ROSA ALBA; comparing the whole name turns that into false.
    return NameKey(store::table::FieldText(store::kNameField)) == key;
}

store::table::RecordNumber FindPlantRecord(std::string_view name) {
    const std::string key = NameKey(name);
    store::table::RecordNumber record = 0;
    if (key.empty() || store::index::FindRecord(key, &record) != 0 || record == 0) return 0;
    std::string stored;
    if (store::table::ReadFieldText(record, store::kNameField, &stored) != 0) return 0;
    return NameKey(stored) == key ? record : 0;
}

TableCode AppendPlant(const TRecordDialogData& data) {
    // Clearing first keeps the previous record's values out of the new one and gives
    // DialogToRecord blank notes to compare with.
    if (TableCode rc = store::table::ClearRecord()) return rc;
    DialogToRecord(data);
    if (TableCode rc = store::table::Append()) return rc;
    return store::table::FlushDbf();
}

TableCode ReplacePlant(const TRecordDialogData& data) {
    DialogToRecord(data);
    if (TableCode rc = store::table::Replace()) return rc;
    return store::table::FlushDbf();
}

TableCode DeleteCurrentPlant() {
    if (TableCode rc = store::table::DeleteRec()) return rc;
    return store::table::FlushDbf();
}

}  // namespace editing
