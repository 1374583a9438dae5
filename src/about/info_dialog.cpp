/*
 * Shows an information box and, on request, writes a blank registration form to a file, taking the
 * wording from numbered strings of the hint list. ShowInformation runs the dialog that
 * MakeInfoDialog builds; the form button answers cmYes, and only a confirmed prompt leads on to
 * WriteRegistrationForm. That function sends the lines composed by RegistrationFormLines to the
 * caller's output device and then collects any failure from it with TakeFailure.
 */
#include "about/info_dialog.h"

#include "framework/controls.h"
#include "framework/msgbox.h"
#include "session/dbf_error_box.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"
#include "store/data_file_table.h"

namespace about {
namespace {

constexpr std::uint16_t kFirstInfoLine = 1455;
constexpr int kInfoLineCount = 15;

constexpr std::uint16_t kFormTitle = 1788;
constexpr std::uint16_t kFormHeading = 1789;
constexpr std::uint16_t kFirstLabel = 1790;
constexpr std::uint16_t kLastLabel = 1798;
constexpr std::uint16_t kVersionWhere = 1799;
constexpr std::uint16_t kObtainedWhere = 1800;
constexpr std::uint16_t kObtainedExamples = 1801;
constexpr std::uint16_t kSourceRequest1 = 1802;
constexpr std::uint16_t kSourceRequest2 = 1803;
constexpr std::uint16_t kDiskSize = 1804;
constexpr std::uint16_t kDiskSizeChoices = 1805;
constexpr std::uint16_t kPlannedUse1 = 1806;
constexpr std::uint16_t kPlannedUse2 = 1807;
constexpr std::uint16_t kFirstMailing = 1808;
constexpr std::uint16_t kLastMailing = 1815;

constexpr std::size_t kFieldWidth = 60;
const std::string kIndent(5, ' ');

std::string Centred(const std::string& text) {
    // Text of 60 characters or more returns early, because the unsigned subtraction below would
    // wrap round. For 17 characters left is 21 and 22 blanks follow the text, so an odd blank goes
    // to the right and the line is 5 + 60 = 65 long.
    if (text.size() >= kFieldWidth) return kIndent + text;
    const std::size_t left = (kFieldWidth - text.size()) / 2;
    return kIndent + std::string(left, ' ') + text + std::string(kFieldWidth - text.size() - left, ' ');
}

// The indent, the text and underscores up to the field width.
std::string Field(const std::string& text) {
    // A text longer than the field gets no underscores and is not cut, so such a line runs past 65
    // characters.
    return kIndent + text + std::string(text.size() < kFieldWidth ? kFieldWidth - text.size() : 0, '_');
}

// Keeps only a reference to the hint list, which must outlive it. Take moves the lines out, so it
// has to be the last call.
class FormLines {
public:
    explicit FormLines(const TStringList& hints) : hints_(hints) {}
    std::string Text(std::uint16_t n) const { return hints_.Get(n); }
    void Empty() { lines_.emplace_back(); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Indented(std::uint16_t n) { Add(kIndent + Text(n)); }
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    const TStringList& hints_;
    std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<TDialog> MakeInfoDialog(const TStringList& hints) {
    auto dialog = std::make_unique<TDialog>(TRect(2, 1, 77, 22), "ORVA Information");
    // String 1455 + i goes on row 2 + i, so the last one (i = 14) is 1469 on row 16, clear of the
    // buttons that start on row 18.
    for (int i = 0; i < kInfoLineCount; ++i) {
        const std::string text = hints.Get(static_cast<std::uint16_t>(kFirstInfoLine + i));
        dialog->Insert(std::make_unique<TStaticText>(TRect(3, 2 + i, 3 + static_cast<int>(text.size()), 3 + i), text));
    }
    auto* ok = dialog->Insert(std::make_unique<TButton>(TRect(62, 18, 72, 20), "~O~K", cmOK, bfDefault));
    ok->helpCtx = session::hcOkButton;
    dialog->Insert(std::make_unique<TButton>(TRect(3, 18, 31, 20), "Create Registration Form", cmYes, bfNormal))
        ->helpCtx = session::hcRegistrationFormButton;
    ok->Select();
    return dialog;
}

void ShowInformation(const TStringList& hints, print::OutputDevice& device) {
    if (session::ExecDialog(MakeInfoDialog(hints)) != cmYes) return;
    if (messageBox("The registration form will be sent to the file: DOVUZA.FRM in the current default directory.",
                   mfInformation | mfOKCancel) != cmOK)
        return;
    // In force until the function returns, so a write error comes back as a code for the box
    // instead of reaching the error handler that halts the program.
    const store::ErrorHaltOff reportedNotHalted;
    if (const auto code = WriteRegistrationForm(hints, device)) session::DBFError(code);
}

// The number of lines is fixed at 53, whatever the strings hold.
std::vector<std::string> RegistrationFormLines(const TStringList& hints) {
    FormLines form(hints);
    for (int i = 0; i < 3; ++i) form.Empty();
    form.Add(Centred(form.Text(kFormTitle)));
    form.Add(Centred(form.Text(kFormHeading)));
    for (std::uint16_t n = kFirstLabel; n <= kLastLabel; ++n) {
        form.Empty();
        form.Add(Field(form.Text(n)));
    }
    form.Indented(kVersionWhere);
    form.Empty();
    form.Add(Field(form.Text(kObtainedWhere)));
    form.Indented(kObtainedExamples);
    form.Empty();
    form.Indented(kSourceRequest1);
    form.Indented(kSourceRequest2);
    const auto twoBlankFields = [&form] {
        for (int i = 0; i < 2; ++i) {
            form.Empty();
            form.Add(Field(""));
        }
    };
    twoBlankFields();
    form.Empty();
    form.Indented(kDiskSize);
    form.Indented(kDiskSizeChoices);
    form.Empty();
    form.Indented(kPlannedUse1);
    form.Indented(kPlannedUse2);
    twoBlankFields();
    form.Empty();
    for (std::uint16_t n = kFirstMailing; n <= kLastMailing; ++n) form.Indented(n);
    return form.Take();
}

store::table::TableCode WriteRegistrationForm(const TStringList& hints, print::OutputDevice& device) {
    if (device.SetOutputFile(kFormFileName) == 0) {
        device.FileOutput(true);
        for (const std::string& line : RegistrationFormLines(hints)) {
            // A failed line ends the loop but not the function: the device must still be taken off
            // the file below before the code is returned.
            if (!device.WriteLine(line)) break;
        }
        device.FileOutput(false);
        device.SetOutputFile("");
    }
    return device.TakeFailure();
}

}  // namespace about
