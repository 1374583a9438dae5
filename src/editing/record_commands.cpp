#include "editing/record_commands.h"

#include "editing/record_writes.h"
#include "framework/desktop.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "session/text.h"
#include "store/table/table.h"
#include "views/window_messages.h"

namespace editing {
namespace {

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

// The record dialog, centred, or null after the low-memory warning or the framework's refusal.
std::unique_ptr<TRecordDialog> NewDialog(const session::DataFileState& file, const std::string& verb,
                                         std::string_view acceptText) {
    if (LowMemory()) {
        Warn("Low memory.  Cannot continue. Use caution.");
        return nullptr;
    }
    std::unique_ptr<TRecordDialog> dialog = TProgram::application->ValidViewOf(MakeRecordDialog(
        verb + " " + KindName(file) + " Plant Record", acceptText, file.open->kind, file.open->kindList));
    if (dialog) dialog->options |= ofCentered;
    return dialog;
}

// Runs the form; true when it was accepted, its data read back into dialog.data.
bool Accepted(TRecordDialog& dialog) {
    if (TProgram::application->deskTop->ExecView(dialog) != cmOK) return false;
    dialog.GetData(&dialog.data);
    return true;
}

// The warning for a listed name that no record carries (any more).
void WarnNoRecord(const std::string& name) { Warn("There is no record named " + name + " in the data file."); }

// One record of an Add series from the accepted dialog data; false when it was refused,
// and the form is to be shown again as it is.
bool AddOne(const session::DataFileState& file, const TRecordDialogData& data) {
    const std::string name = StoredPlantName(data);
    if (name.empty()) {
        Warn(std::string("Cannot add record to file due to blank Plant Name field") + kTryAgain);
        return false;
    }
    if (FindPlantRecord(name) != 0) {
        Warn("Cannot add record due to existing record with same name: " + UpCaseText(name) + kTryAgain);
        return false;
    }
    if (AppendPlant(data) == 0) ListCurrentName(file);
    return true;
}

// Writes the edited data of the current record under a new name, after the clash check;
// false when the name was refused or the question cancelled, and the form is to be shown
// again as it is.
bool Rename(const session::DataFileState& file, const TRecordDialogData& data) {
    const std::string newName = StoredPlantName(data);
    if (newName.empty()) {  // the key must not go: a record without a name cannot be found
        Warn(std::string("Cannot finish modifying record due to blank Plant Name field") + kTryAgain);
        return false;
    }
    if (FindPlantRecord(newName) != 0) {
        Warn("Cannot finish modifying record as plant name now matches another record: " + UpCaseText(newName) +
             kTryAgain);
        return false;
    }
    const std::uint16_t answer =
        messageBox("The plant name has changed. Add as a new record instead of replacing the current record?",
                   mfConfirmation | mfYesButton | mfNoButton);
    if (answer == cmYes) {
        if (AppendPlant(data) != 0) return true;
    } else if (answer == cmNo) {
        if (ReplacePlant(data) != 0) return true;
        views::CutFocusedName(file);
    } else {
        return false;  // Esc: neither, back to the form
    }
    ListCurrentName(file);
    return true;
}

// The same record under a name that differs from the old one in letter case only: the
// index key stays the same, so the record is replaced in place and the list follows.
void ChangeCase(const session::DataFileState& file, const TRecordDialogData& data) {
    if (ReplacePlant(data) != 0) return;
    views::CutFocusedName(file);
    ListCurrentName(file);
}

// Writes the edited record (the table on it); false when the form is to be shown again.
bool WriteEdited(const session::DataFileState& file, const TRecordDialogData& before, const TRecordDialogData& edited) {
    const std::string oldName = StoredPlantName(before);
    const std::string newName = StoredPlantName(edited);
    if (oldName == newName) {
        (void)ReplacePlant(edited);  // a failure is the layer's to report
    } else if (UpCaseText(oldName) == UpCaseText(newName)) {
        ChangeCase(file, edited);
    } else {
        return Rename(file, edited);
    }
    return true;
}

}  // namespace

void AddRecord(const session::DataFileState& file) {
    std::unique_ptr<TRecordDialog> dialog = NewDialog(file, "Add", "~A~dd");
    if (!dialog) return;
    do {
        dialog->Clear();
        while (Accepted(*dialog) && !AddOne(file, dialog->data)) dialog->SelectPlantName();
    } while (Ask("Add another record to the datafile?", mfYesButton | mfNoButton, cmYes));
}

void ModifyRecord(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    std::unique_ptr<TRecordDialog> dialog = NewDialog(file, "Edit", "~D~one");
    if (!dialog) return;
    const std::string focused = views::FocusedPlantName(file);
    if (focused.empty()) return;
    if (!FindPlant(focused)) {
        WarnNoRecord(focused);
        return;
    }
    const store::table::RecordNumber record = store::table::RecNo();
    const TRecordDialogData before = RecordToDialog();
    dialog->Open(before);
    while (Accepted(*dialog) && !(dialog->data == before)) {
        if (store::table::GO(record) != 0) return;  // the record is read afresh for the write
        if (WriteEdited(file, before, dialog->data)) return;
        dialog->SelectPlantName();
    }
}

void DeleteRecord(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    std::string name = views::FocusedPlantName(file);
    if (name.empty()) return;
    if (FindPlantRecord(name) == 0) {
        WarnNoRecord(name);
        return;
    }
    views::ShowRecordOf(file, name);
    if (!Ask("Delete: " + name + "?", mfOKCancel, cmOK)) return;
    if (FindPlant(name) && DeleteCurrentPlant() == 0) views::CutFocusedName(file);
}

}  // namespace editing
