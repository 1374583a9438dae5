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
//                       switches the program-held state.
//   RecordToDialog      the data from the record buffer: values trimmed and cut; the
//                       notes trimmed on one line, which the memo shows wrapped at 40
//                       columns (a full field of 254 characters fits whole).
//   DialogToRecord      the record buffer from the data: double quotes become back-quotes
//                       (not in family and ID code); in the notes CR becomes a blank, a
//                       quote a back-quote, the code page's letters and signs (128..254)
//                       stay, and every other control character, 127 and 255 are dropped.
//                       Notes that were not edited (the memo holds what RecordToDialog
//                       makes of the buffer's notes) stay in the buffer byte for byte.
//                       Writing the buffer is the caller's business.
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
    // The empty form again, with the plant name selected (for the next record of a series).
    void Clear();

    TRecordDialogData data{};  // lives as long as the dialog

private:
    void ShowScrollLock();
    std::string plainTitle_;
    TView* firstField_;
};

std::unique_ptr<TRecordDialog> MakeRecordDialog(std::string_view title, std::string_view acceptText,
                                                store::DataKind kind, const TStringList& kindList);

TRecordDialogData RecordToDialog();
void DialogToRecord(const TRecordDialogData& data);

}  // namespace editing
