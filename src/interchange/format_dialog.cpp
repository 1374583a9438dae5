/*
 * Asks for an interchange format and then for a file name, the format fixing the file dialog's
 * wildcard and default extension. Each typed name is completed by WithDefaultExtension and given
 * to the caller's check, whose verdict decides whether the file dialog is done.
 * ChooseInterchangeFile returns a format and path only once a name was taken.
 */
#include "interchange/format_dialog.h"

#include <memory>
#include <vector>

#include "framework/cluster.h"
#include "framework/controls.h"
#include "framework/file_dialog.h"
#include "platform/paths.h"
#include "session/exec_dialog.h"
#include "session/file_choice.h"
#include "session/help_contexts.h"

namespace interchange {
namespace {

// The formats, whose hints follow the focused one: 1124 to 1126 for the first three, and
// for the spreadsheet format its own (1127, next in line, is the registration form's).
class TFormatButtons : public TRadioButtons {
public:
    // The buttons must stand in the order of FileFormat's values, because ChooseInterchangeFile
    // casts the chosen button's number to FileFormat.
    explicit TFormatButtons(const TRect& bounds)
        : TRadioButtons(bounds, {"ORVA .~D~BF Format", "~T~ab Delimited Format", "~C~omma Delimited Format",
                                 "CSV for ~s~preadsheets (UTF-8, field names)"}) {
        helpCtx = session::hcFileFormatButtons;
    }
    std::uint16_t GetHelpCtx() const override {
        const std::uint16_t context = TRadioButtons::GetHelpCtx();
        const int spreadsheet = session::hcFileFormatButtons + static_cast<int>(FileFormat::Spreadsheet);
        return context == spreadsheet ? session::hcSpreadsheetFormat : context;
    }
};

}  // namespace

std::optional<std::string> WithDefaultExtension(std::string_view path, std::string_view ext) {
    const platform::PathParts parts = platform::SplitPath(path);
    // With ext ".CSV", "PLANTS" becomes "PLANTS.CSV" and "PLANTS.DAT" stays; a path without a name
    // part gives nothing rather than a bare extension.
    if (parts.name.empty()) return std::nullopt;
    return parts.dir + parts.name + (parts.ext.empty() ? std::string(ext) : parts.ext);
}

TFileFormatDialog::TFileFormatDialog(std::string_view title) : TDialog(TRect(13, 3, 67, 16), title) {
    options |= ofCentered;
    // The dialog owns the buttons once they are inserted; the pointer is kept only for the Select
    // at the end.
    auto* formats = Insert(std::make_unique<TFormatButtons>(TRect(4, 4, 50, 8)));
    Insert(std::make_unique<TButton>(TRect(14, 9, 24, 11), "~O~K", cmOK, bfDefault))->helpCtx = session::hcOkButton;
    // C belongs to Comma Delimited, which comes first: Cancel takes A.
    Insert(std::make_unique<TButton>(TRect(30, 9, 40, 11), "C~a~ncel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    Insert(std::make_unique<TStaticText>(TRect(4, 2, 35, 3), "The import/export file is in a:"));
    formats->Select();
}

std::optional<InterchangeFile> ChooseInterchangeFile(std::string_view formatTitle, std::string_view fileTitle,
                                                     const InterchangeCheck& check) {
    // Goes in as the preset button (0, the .DBF format) and comes back as the selected one.
    std::uint16_t choice = 0;
    if (session::ExecDialog(std::make_unique<TFileFormatDialog>(formatTitle), &choice) == cmCancel) return std::nullopt;
    InterchangeFile chosen;
    chosen.format = static_cast<FileFormat>(choice);
    const std::string ext(ExtensionOf(chosen.format));
    // A refused name leaves its path in chosen, but the next typed name overwrites it, and chosen
    // is returned only when a name was taken.
    const bool taken =
        session::ChooseFileName("*" + ext, fileTitle, fdOKButton, hcNoContext, [&](const std::string& typed) {
            const std::optional<std::string> path = WithDefaultExtension(typed, ext);
            if (!path) return session::NameVerdict::Ended;
            chosen.path = *path;
            return check(chosen);
        });
    if (!taken) return std::nullopt;
    return chosen;
}

}  // namespace interchange
