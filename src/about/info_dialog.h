// The information dialog and the registration form.
//   MakeInfoDialog: "ORVA Information", 75 x 21: the fifteen lines 1455 to 1469 of the
//     hint list from column 3 on rows 2 to 16, "~O~K" (default, help context 1110) and
//     "Create Registration Form" (command cmYes, help context 1127); the first control
//     has the focus.
//   ShowInformation (cmInformation): runs it; for Create Registration Form asks whether
//     to write DOVUZA.FRM in the current directory (OK writes it).
//   WriteRegistrationForm: DOVUZA.FRM in the current directory becomes the output file of
//     the output device (an existing form is replaced, once the new one is complete) and
//     gets the form's lines, each ending with CR LF: the title and "Registration Form"
//     centred, then the labels 1790 to 1815 with their underscored fields, every field
//     line 65 characters (5 of indent, 60 of label and field). A missing string gives
//     an empty text. Returns 0, or the code of the failure that the device reported.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/string_list.h"
#include "print/output_device.h"

namespace about {

inline constexpr const char* kFormFileName = "DOVUZA.FRM";

std::unique_ptr<TDialog> MakeInfoDialog(const TStringList& hints);
void ShowInformation(const TStringList& hints, print::OutputDevice& device);

// The form's lines without their line ends.
std::vector<std::string> RegistrationFormLines(const TStringList& hints);
store::table::TableCode WriteRegistrationForm(const TStringList& hints, print::OutputDevice& device);

}  // namespace about
