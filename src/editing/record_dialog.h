// The record dialog: the one form in which a plant record is entered or changed.
//   TRecordDialogData   the dialog's data record, in the order of the controls that
//                       transfer data: name, common name, family, ID code, the 25 choice
//                       values (fields 5 to 29), the notes memo. Value-initialised it is
//                       the empty form.
//   TPlantNameLine      the plant name: when it is left, and when the dialog is accepted,
//                       with Scroll Lock on and a name typed, it broadcasts cmMakeIdCode
//                       with the name to the dialog.
//   TIdCodeLine         the ID code: on cmMakeIdCode, unless it is the selected control,
//                       its text becomes MakeIdCode of the name.
//   TRecordDialog       75 x 23, labels from the kind list right-aligned against their
//                       fields, drop-downs bound to choice lists 200 (family) and 100+n,
//                       the accept button (cmOK) and Cancel, neither of them the default,
//                       so Enter in a field does not close it. Its title shows
//                       "[Scroll Lock]" while Scroll Lock is on; kbScrollLockToggle
//                       switches the program-held state. Cancel, Esc and the close box on
//                       a form whose fields differ from what it was opened with (Open)
//                       ask "Discard the changes?"; only Yes cancels, No goes back to it.
//   StoredPlantName     the plant name as DialogToRecord stores it: converted, then
//                       trimmed at both ends (what the blank and clash checks look at).
//   RecordToDialog      the data from the record buffer: values trimmed and cut; the
//                       notes trimmed on one line, which the memo shows wrapped at 40
//                       columns (a full field of 254 characters fits whole).
//   DialogToRecord      the record buffer from the data: double quotes become back-quotes
//                       (not in family and ID code), the plant name is trimmed at both
//                       ends; in the notes CR becomes a blank, a quote a back-quote, the
//                       code page's letters and signs (128..254) stay, and every other
//                       control character, 127 and 255 are dropped. Notes that were not
//                       edited (the memo holds what RecordToDialog makes of the buffer's
//                       notes) stay in the buffer byte for byte. Writing the buffer is the
//                       caller's business.
// Both conversions work on the selected work area's record buffer (a plant table).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/data_string.h"
#include "framework/dialog.h"
#include "framework/input_line.h"
#include "framework/memo.h"
#include "framework/string_list.h"
#include "store/record_schema.h"

namespace editing {

inline constexpr std::size_t kNameLength = 50;
inline constexpr std::size_t kFamilyLength = 15;
inline constexpr std::size_t kIdCodeLength = 10;
inline constexpr std::size_t kNotesLength = 254;
inline constexpr int kChoiceCount = store::kLastChoiceField - store::kFirstChoiceField + 1;
// The key that switches the program-held Scroll Lock state in the record dialog (Ctrl-K).
inline constexpr std::uint16_t kbScrollLockToggle = 0x250B;

#pragma pack(push, 1)
struct TRecordDialogData {
    TDataString<kNameLength> plantName;
    TDataString<kNameLength> commonName;
    TDataString<kFamilyLength> family;
    TDataString<kIdCodeLength> idCode;
    TDataString<store::kChoiceWidth> choices[kChoiceCount];
    TMemoData<kNotesLength> notes;
};
#pragma pack(pop)

bool operator==(const TRecordDialogData& a, const TRecordDialogData& b);

class TPlantNameLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    void SetState(std::uint16_t flag, bool enable) override;
    bool Valid(std::uint16_t command) override;
};

class TIdCodeLine : public TInputLine {
public:
    TIdCodeLine(const TRect& bounds, std::size_t maxLen);
    void HandleEvent(TEvent& event) override;
};

class TRecordDialog : public TDialog {
public:
    TRecordDialog(std::string_view title, std::string_view acceptText, store::DataKind kind,
                  const TStringList& kindList);
    void HandleEvent(TEvent& event) override;
    // The form filled with opened, the plant name selected; what the fields hold is later
    // compared with it to tell whether the user changed anything.
    void Open(const TRecordDialogData& opened);
    // The empty form again, with the plant name selected (for the next record of a series).
    void Clear() { Open(TRecordDialogData{}); }
    // The plant name selected again with its whole text, the other fields as they are (the
    // form shown again so that a refused name can be put right).
    void SelectPlantName();
    bool Changed() const;

    TRecordDialogData data{};  // lives as long as the dialog

private:
    void ShowScrollLock();
    bool DiscardAsked(const TEvent& event);  // true when a cancel must not go on
    std::string plainTitle_;
    TInputLine* firstField_;
    TRecordDialogData opened_{};
};

std::unique_ptr<TRecordDialog> MakeRecordDialog(std::string_view title, std::string_view acceptText,
                                                store::DataKind kind, const TStringList& kindList);

TRecordDialogData RecordToDialog();
void DialogToRecord(const TRecordDialogData& data);
std::string StoredPlantName(const TRecordDialogData& data);

}  // namespace editing
