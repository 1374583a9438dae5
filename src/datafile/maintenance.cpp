#include "datafile/maintenance.h"

#include "framework/msgbox.h"
#include "framework/window.h"
#include "session/commands.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/table.h"
#include "views/notice_windows.h"

namespace datafile {
namespace {

using store::table::TableCode;

// Keeps the table layer's write-through off for its lifetime, so that a long series of
// writes is committed once at the end rather than record by record.
class WriteThroughOff {
public:
    WriteThroughOff() : wasOn_(store::table::WriteThroughOn()) { store::table::SetWriteThrough(false); }
    ~WriteThroughOff() { store::table::SetWriteThrough(wasOn_); }
    WriteThroughOff(const WriteThroughOff&) = delete;
    WriteThroughOff& operator=(const WriteThroughOff&) = delete;

private:
    bool wasOn_;
};

bool Confirmed(const char* question) { return messageBox(question, mfConfirmation | mfOKCancel) == cmOK; }

void ToList(const session::DataFileState& file, std::uint16_t command, const std::string* name = nullptr) {
    if (file.IsOpen() && file.open->plantListWindow) {
        message(file.open->plantListWindow, evBroadcast, command, const_cast<std::string*>(name));
    }
}

}  // namespace

void RebuildIndexCommand(const session::DataFileState&) {
    if (!Confirmed("Rebuild the index?")) return;
    views::MessageNotice notice("Please wait... Rebuilding index.");
    (void)store::index::REINDEX();  // a failure is the table layer's to report
}

TableCode RecallDeleted(const std::function<void(const std::string& name)>& restored) {
    store::table::SetDeleted(false);
    WriteThroughOff committedAtTheEnd;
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
    (void)RecallDeleted([&file](const std::string& name) { ToList(file, session::cmListAddName, &name); });
}

void PackCommand(const session::DataFileState& file) {
    messageBox("Packing will permanently remove all records marked as deleted with no recovery available!",
               mfWarning | mfOKButton);
    if (!Confirmed("Pack the database?")) return;
    {
        views::MessageNotice notice("Please wait... Packing data file.");
        (void)store::table::Pack();  // a failure is the table layer's to report
    }
    ToList(file, session::cmListChanged);
}

}  // namespace datafile
