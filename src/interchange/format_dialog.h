// The format dialog of export and import and the file choice that follows it.
//   TFileFormatDialog  54 x 13, centred, with the caller's title: four radio buttons
//                      (.DBF, tab-delimited, comma-delimited, CSV for spreadsheets; their
//                      hints follow the selected one), OK and Cancel, and the line "The
//                      import/export file is in a:". Its data is the 16-bit format choice;
//                      the radio buttons are focused when it opens.
//   ChooseInterchangeFile  the format dialog (starting on .DBF), then the file dialog with
//                      the wildcard "*" and the format's extension and the given title; the
//                      chosen format and path, the format's extension added when none was
//                      typed (a typed one stays), once the command's check has taken
//                      them; after a refusal the file dialog opens again on the name
//                      (session/file_choice.h). Nothing after a Cancel or an empty name.
//   WithDefaultExtension  the path with ext added when its name has no extension (a typed
//                      one stays); nothing for an empty name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/dialog.h"
#include "interchange/delimited_format.h"
#include "session/file_choice.h"

namespace interchange {

class TFileFormatDialog : public TDialog {
public:
    explicit TFileFormatDialog(std::string_view title);
};

struct InterchangeFile {
    FileFormat format = FileFormat::Dbf;
    std::string path;
};

using InterchangeCheck = std::function<session::NameVerdict(const InterchangeFile& chosen)>;

std::optional<InterchangeFile> ChooseInterchangeFile(std::string_view formatTitle, std::string_view fileTitle,
                                                     const InterchangeCheck& check);
std::optional<std::string> WithDefaultExtension(std::string_view path, std::string_view ext);

}  // namespace interchange
