#include "datafile/maintenance.h"

#include "framework/msgbox.h"
#include "framework/window.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/table.h"
#include "views/notice_windows.h"
#include "views/window_messages.h"

namespace datafile {
namespace {

using store::table::TableCode;

bool Confirmed(const char* question) { return messageBox(question, mfConfirmation | mfOKCancel) == cmOK; }

}  // namespace

void RebuildIndexCommand(const session::DataFileState&) {
    if (!Confirmed("Rebuild the index?")) return;
    views::MessageNotice notice("Please wait... Rebuilding index.");
    (void)store::index::REINDEX();  // a failure is the table layer's to report
}

TableCode RecallDeleted(const std::function<void(const std::string& name)>& restored) {
    store::table::SetDeleted(false);
    store::WriteThroughOff committedAtTheEnd;
    for (TableCode rc = store::table::GoTop(); !store::table::dEOF(); rc = store::table::SKIP(1)) {
        if (rc) return rc;
        if (!store::table::Deleted()) continue;
        if (TableCode recalled = store::table::RecallRec()) return recalled;
        restored(store::table::FieldText(store::kNameField));
    }
    if (TableCode rc = store::table::ErrorCode()) return rc;
    return store::table::FlushDbf();
}

void UndeleteCommand(const session::DataFileState& file) {
    if (!Confirmed("Undelete deleted records?")) return;
    (void)RecallDeleted([&file](const std::string& name) { views::ListName(file, name); });
}

void PackCommand(session::DataFileState& file) {
    messageBox("Packing will permanently remove all records marked as deleted with no recovery available!",
               mfWarning | mfOKButton);
    if (!Confirmed("Pack the database?")) return;
    {
        views::MessageNotice notice("Please wait... Packing data file.");
        (void)store::table::Pack();  // a failure is the table layer's to report
    }
    // Another copy of the program asking now finds the lock on the file that is there.
    if (file.IsOpen()) (void)file.open->lock.Take(store::table::DbfName());  // a lost lock costs only the guard
    views::RedrawListCounts(file);
}

}  // namespace datafile
