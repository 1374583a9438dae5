/*
 * Builds the plant record form and carries one record between the table's buffer and the controls.
 * Data runs from RecordToDialog through Open into the fields, comes back by GetData, and
 * DialogToRecord puts it in the buffer, which a separate table write must then save. Open also
 * keeps a snapshot that the cancel question compares with the current fields. The plant name line
 * and the ID code line work together only through a broadcast sent to the dialog.
 */
#include "editing/record_dialog.h"

#include <cstring>

#include "editing/id_code.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/msgbox.h"
#include "framework/scroll_bar.h"
#include "platform/scroll_lock.h"
#include "session/commands.h"
#include "session/help_contexts.h"
#include "session/text.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "views/field_controls.h"

namespace editing {
namespace {

constexpr const char* kScrollLockMark = " [Scroll Lock]";

// The data string's text, cut to its size.
template <std::size_t N>
void SetTrimmed(TDataString<N>& target, std::string_view value) {
    target.Set(session::TrimText(value));
}

// The notes as the memo edits them: trimmed, on one line, which the memo shows wrapped at
// its 40 columns, so notes of a full field fit it whole.
std::string MemoNotes(std::string_view storedNotes) { return session::TrimText(storedNotes).substr(0, kNotesLength); }

// The memo's text as one stored line: CR a blank, a quote a back-quote, the code page's
// printable characters 32 to 126 and 128 to 254 (and code 0) kept; LF, Tab, the other
// control characters, 127 and 255 dropped.
std::string StoredNotes(std::string_view memo) {
    // Dropped characters take no room, since the cut to 254 counts what was kept: "a", CR, LF, "b"
    // becomes "a b", three characters.
    std::string stored;
    for (const char c : memo) {
        const auto code = static_cast<unsigned char>(c);
        if (code == '\r') {
            stored += ' ';
        } else if (code == 0 || (code >= 32 && code <= 126) || (code >= 128 && code <= 254)) {
            stored += c;
        }
    }
    return session::BackQuoted(stored.substr(0, kNotesLength));
}

// Inserts every field in Tab order; returns the first (the plant name).
TInputLine* InsertFields(TRecordDialog& dialog, store::DataKind kind, const TStringList& kindList) {
    using store::kFirstChoiceField;
    // The order of insertion must match the order of TRecordDialogData's members, because data is
    // transferred control by control; a field moved here must move there too.
    views::FieldControls fields(dialog, kind, kindList);
    TInputLine* first =
        fields.Add<TPlantNameLine>(store::kNameField, TRect(16, 1, 68, 2), kNameLength, session::hcPlantNameField, 4);
    fields.Add<TInputLine>(store::kCommonNameField, TRect(16, 2, 68, 3), kNameLength, session::hcCommonNameField, 3);
    fields.Add<TInputLine>(store::kFamilyField, TRect(16, 3, 33, 4), kFamilyLength, session::hcFamilyField, 8);
    fields.Add<TIdCodeLine>(store::kIdCodeField, TRect(56, 3, 68, 4), kIdCodeLength, session::hcIdCodeField, 46);
    for (int n = kFirstChoiceField; n <= 15; ++n) fields.AddAligned(n, TRect(16, n, 33, n + 1), session::hcChoiceField);
    // The right column starts again at row 5: field 16 goes to row 16 - 11 = 5 and field 26 to row
    // 15, level with fields 5 to 15 on the left, whose number is their row.
    for (int n = 16; n <= 26; ++n) fields.AddAligned(n, TRect(53, n - 11, 70, n - 10), session::hcChoiceField);
    const int useLeft[] = {6, 30, 54};
    for (int i = 0; i < 3; ++i) {
        const TRect bounds(useLeft[i], 16, useLeft[i] + 16, 17);
        fields.Add<TInputLine>(27 + i, bounds, store::kChoiceWidth, session::hcChoiceField, useLeft[i] - 5);
    }
    auto* bar = dialog.Insert(std::make_unique<TScrollBar>(TRect(48, 18, 49, 22)));
    auto* notes = dialog.Insert(std::make_unique<TMemo>(TRect(8, 18, 48, 22), bar, kNotesLength));
    notes->helpCtx = session::hcNotesField;
    fields.AddLabel(store::kNotesField, 1, notes->GetBounds(), notes);
    return first;
}

}  // namespace

bool operator==(const TRecordDialogData& a, const TRecordDialogData& b) {
    // The struct is packed, so no padding can upset the comparison, but bytes behind a text's end
    // count as well. Data to be compared should therefore start value-initialised, as in
    // RecordToDialog and Changed.
    return std::memcmp(&a, &b, sizeof(TRecordDialogData)) == 0;
}

void TPlantNameLine::SetState(std::uint16_t flag, bool enable) {
    // The base call changes the state, so this test must come first, while a line about to lose
    // the focus still has it. The result is dropped, so leaving the field is not held up.
    if ((flag & sfFocused) && GetState(sfFocused)) (void)Valid(cmOK);  // only its broadcast matters here
    TInputLine::SetState(flag, enable);
}

bool TPlantNameLine::Valid(std::uint16_t command) {
    if (command != cmCancel && !data.empty() && platform::ScrollLockOn() && owner) {
        // The event carries only a pointer to this local copy. That is enough because message
        // delivers the broadcast before it returns, and TIdCodeLine reads the name during that
        // call.
        std::string name = data;
        message(owner, evBroadcast, session::cmMakeIdCode, &name);
    }
    return TInputLine::Valid(command);
}

TIdCodeLine::TIdCodeLine(const TRect& bounds, std::size_t maxLen) : TInputLine(bounds, maxLen) {
    eventMask |= evBroadcast;
}

void TIdCodeLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    if (event.what == evBroadcast && event.command == session::cmMakeIdCode && !GetState(sfSelected)) {
        SetText(MakeIdCode(*static_cast<const std::string*>(event.info)));
    }
}

// firstField_ is set by inserting the fields while opened_, declared after it, is not yet
// initialised, so InsertFields must not use Changed or Open. The buttons follow the fields, which
// puts them last in Tab order.
TRecordDialog::TRecordDialog(std::string_view title, std::string_view acceptText, store::DataKind kind,
                             const TStringList& kindList)
    : TDialog(TRect(2, 0, 77, 23), title), plainTitle_(title), firstField_(InsertFields(*this, kind, kindList)) {
    Insert(std::make_unique<TButton>(TRect(50, 18, 60, 20), acceptText, cmOK, bfNormal))->helpCtx = session::hcOkButton;
    Insert(std::make_unique<TButton>(TRect(62, 18, 72, 20), "~C~ancel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    firstField_->Select();
    ShowScrollLock();
}

void TRecordDialog::Open(const TRecordDialogData& opened) {
    data = opened;
    SetData(&data);
    // Reading the values back keeps any change the controls themselves make to them from counting
    // as the user's edit.
    GetData(&opened_);  // as the fields give it back, for Changed
    firstField_->Select();
}

void TRecordDialog::SelectPlantName() {
    firstField_->Select();
    firstField_->SelectAll(true);
}

bool TRecordDialog::Changed() const {
    TRecordDialogData now{};
    GetData(&now);
    return !(now == opened_);
}

// A close meant for another window, a form not running modally and an unchanged form all pass
// without a question. Any answer but Yes keeps the form open.
bool TRecordDialog::DiscardAsked(const TEvent& event) {
    const bool cancels = event.command == cmCancel || (event.command == cmClose && (!event.info || event.info == this));
    if (!cancels || !(state & sfModal) || !Changed()) return false;
    return messageBox("Discard the changes?", mfConfirmation | mfYesButton | mfNoButton | mfNoDefault) != cmYes;
}

void TRecordDialog::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && event.keyCode == kbScrollLockToggle) {
        platform::ToggleScrollLock();
        ShowScrollLock();
        ClearEvent(event);
        return;
    }
    // Asked before TDialog sees the command, since the base class would end the modal run on it;
    // clearing the event keeps the form up.
    if (event.what == evCommand && DiscardAsked(event)) {
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
}

void TRecordDialog::ShowScrollLock() {
    // Built from the plain title each time, so repeated switching cannot pile up marks.
    title = plainTitle_ + (platform::ScrollLockOn() ? kScrollLockMark : "");
    if (frame) frame->DrawView();
}

std::unique_ptr<TRecordDialog> MakeRecordDialog(std::string_view title, std::string_view acceptText,
                                                store::DataKind kind, const TStringList& kindList) {
    return std::make_unique<TRecordDialog>(title, acceptText, kind, kindList);
}

TRecordDialogData RecordToDialog() {
    using store::table::FieldText;
    TRecordDialogData data{};
    SetTrimmed(data.plantName, FieldText(store::kNameField));
    SetTrimmed(data.commonName, FieldText(store::kCommonNameField));
    SetTrimmed(data.family, FieldText(store::kFamilyField));
    SetTrimmed(data.idCode, FieldText(store::kIdCodeField));
    for (int i = 0; i < kChoiceCount; ++i) SetTrimmed(data.choices[i], FieldText(store::kFirstChoiceField + i));
    const std::string notes = MemoNotes(FieldText(store::kNotesField));
    data.notes.length = static_cast<std::uint16_t>(notes.size());
    std::memcpy(data.notes.buffer, notes.data(), notes.size());
    return data;
}

std::string StoredPlantName(const TRecordDialogData& data) {
    return session::TrimText(session::BackQuoted(data.plantName.Str()));
}

void DialogToRecord(const TRecordDialogData& data) {
    store::table::RecordView record = store::table::CurrentRecord();
    record.SetFieldText(store::kNameField, StoredPlantName(data));
    record.SetFieldText(store::kCommonNameField, session::BackQuoted(data.commonName.Str()));
    record.SetFieldText(store::kFamilyField, data.family.Str());
    record.SetFieldText(store::kIdCodeField, data.idCode.Str());
    for (int i = 0; i < kChoiceCount; ++i) {
        record.SetFieldText(store::kFirstChoiceField + i, session::BackQuoted(data.choices[i].Str()));
    }
    const std::size_t stored = data.notes.length;  // copied first: the packed field may be misaligned
    const std::string_view memo(data.notes.buffer, std::min(stored, kNotesLength));
    // Notes that were not edited stay as the buffer holds them, byte for byte.
    if (memo != MemoNotes(record.FieldText(store::kNotesField))) {
        // Stored notes " shade " reach the memo as "shade"; if the memo still says that, this line
        // is skipped and the blanks survive. The comparison reads the buffer, so the record being
        // changed must already be in it.
        record.SetFieldText(store::kNotesField, StoredNotes(memo));
    }
}

}  // namespace editing
