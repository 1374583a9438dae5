/*
 * Finds, adds, changes and deletes plants by moving dialog data through the table layer's record
 * buffer, stopping at the first step that returns a non-zero code.
 */
#include "editing/record_writes.h"

#include "session/text.h"
#include "store/index/index_commands.h"
#include "store/table/table.h"

namespace editing {

using store::table::TableCode;

bool FindPlant(std::string_view name) {
    const std::string key = session::UpCaseText(session::TrimText(name));
    if (key.empty() || store::index::FIND(key) != 0 || !store::index::Found()) return false;
    return session::UpCaseText(session::TrimText(store::table::FieldText(store::kNameField))) == key;
}

TableCode AppendPlant(const TRecordDialogData& data) {
    // DialogToRecord writes only the fields it names, so the buffer is blanked first to keep the
    // previous record's contents out of the new one.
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
