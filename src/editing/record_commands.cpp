#include "editing/record_commands.h"

#include "editing/record_writes.h"
#include "framework/desktop.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "session/exec_dialog.h"
#include "session/text.h"
#include "store/table/table.h"
#include "views/window_messages.h"

namespace editing {
namespace {

using session::TrimText;
using session::UpCaseText;

const char* const kTryAgain = ". Try again.";

void Warn(const std::string& text) { messageBox(text, mfWarning | mfOKButton); }

bool Ask(const std::string& question, std::uint16_t buttons, std::uint16_t yes) {
    return messageBox(question, mfConfirmation | buttons) == yes;
}

// The name in the record buffer goes to the Plant List.
void ListCurrentName(const session::DataFileState& file) {
    const std::string name = store::table::FieldText(store::kNameField);
    views::ListName(file, name);
}

std::string KindName(const session::DataFileState& file) {
    return file.open->kind == store::DataKind::Herbaceous ? "Herbaceous" : "Landscape";
}

// The record dialog, or null after the low-memory warning.
std::unique_ptr<TRecordDialog> NewDialog(const session::DataFileState& file, const std::string& verb,
                                         std::string_view acceptText) {
    if (LowMemory()) {
        Warn("Low memory.  Cannot continue. Use caution.");
        return nullptr;
    }
    return MakeRecordDialog(verb + " " + KindName(file) + " Plant Record", acceptText, file.open->kind,
                            file.open->kindList);
}

// One record of an Add series from the accepted dialog data.
void AddOne(const session::DataFileState& file, const TRecordDialogData& data) {
    const std::string name = TrimText(data.plantName.Str());
    if (name.empty()) {
        Warn(std::string("Cannot add record to file due to blank Plant Name field") + kTryAgain);
        return;
    }
    if (FindPlantRecord(name) != 0) {
        Warn("Cannot add record due to existing record with same name: " + UpCaseText(name) + kTryAgain);
        return;
    }
    if (AppendPlant(data) == 0) ListCurrentName(file);
}

// Writes the edited data of the current record under a new name, after the clash check.
void Rename(const session::DataFileState& file, const TRecordDialogData& data) {
    const std::string newName = TrimText(data.plantName.Str());
    if (newName.empty()) {  // the key must not go: a record without a name cannot be found
        Warn(std::string("Cannot finish modifying record due to blank Plant Name field") + kTryAgain);
        return;
    }
    if (FindPlantRecord(newName) != 0) {
        Warn("Cannot finish modifying record as plant name now matches another record: " + UpCaseText(newName) +
             kTryAgain);
        return;
    }
    const bool asNew = Ask("The plant name has changed. Add as a new record instead of replacing the current record?",
                           mfYesButton | mfNoButton, cmYes);
    if (asNew) {
        if (AppendPlant(data) != 0) return;
    } else {
        if (ReplacePlant(data) != 0) return;
        views::CutFocusedName(file);
    }
    ListCurrentName(file);
}

// The same record under a name that differs from the old one in letter case only: the
// index key stays the same, so the record is replaced in place and the list follows.
void ChangeCase(const session::DataFileState& file, const TRecordDialogData& data) {
    if (ReplacePlant(data) != 0) return;
    views::CutFocusedName(file);
    ListCurrentName(file);
}

}  // namespace

void AddRecord(const session::DataFileState& file) {
    std::unique_ptr<TRecordDialog> dialog = NewDialog(file, "Add", "~A~dd");
    if (!dialog) return;
    dialog = TProgram::application->ValidViewOf(std::move(dialog));
    if (!dialog) return;
    dialog->options |= ofCentered;
    do {
        dialog->Clear();
        if (TProgram::application->deskTop->ExecView(*dialog) == cmOK) {
            dialog->GetData(&dialog->data);
            AddOne(file, dialog->data);
        }
    } while (Ask("Add another record to the datafile?", mfYesButton | mfNoButton, cmYes));
}

void ModifyRecord(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    std::unique_ptr<TRecordDialog> dialog = NewDialog(file, "Edit", "~D~one");
    if (!dialog) return;
    const std::string focused = views::FocusedPlantName(file);
    if (focused.empty() || !FindPlant(focused)) return;
    const store::table::RecordNumber record = store::table::RecNo();
    const TRecordDialogData before = RecordToDialog();
    TRecordDialogData edited = before;
    if (session::ExecDialog(std::move(dialog), &edited) == cmCancel || edited == before) return;
    if (store::table::GO(record) != 0) return;  // the record is read afresh for the write
    const std::string oldName = TrimText(before.plantName.Str());
    const std::string newName = TrimText(edited.plantName.Str());
    if (oldName == newName) {
        (void)ReplacePlant(edited);  // a failure is the layer's to report
    } else if (UpCaseText(oldName) == UpCaseText(newName)) {
        ChangeCase(file, edited);
    } else {
        Rename(file, edited);
    }
}

void DeleteRecord(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    std::string name = views::FocusedPlantName(file);
    if (name.empty()) return;
    views::ShowRecordOf(file, name);
    if (!Ask("Delete: " + name + "?", mfOKCancel, cmOK)) return;
    if (FindPlant(name) && DeleteCurrentPlant() == 0) views::CutFocusedName(file);
}

}  // namespace editing
