/*
 * Joins the dialogs to the writers of export_records.h: a dialog yields a path, a writer fills a
 * new file there, and its code ends in ReportWritten. Both commands test the path twice, by
 * NewFileVerdict while the dialog is open and by the writer's kDosFileExists at the end, because
 * the file can appear in between.
 */
#include "interchange/export_command.h"

#include <string>

#include "framework/commands.h"
#include "framework/file_dialog.h"
#include "interchange/export_records.h"
#include "interchange/format_dialog.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "session/dbf_error_box.h"
#include "session/file_choice.h"
#include "store/data_file_table.h"
#include "views/notice_windows.h"

namespace interchange {
namespace {

store::table::TableCode WriteExport(const session::DataFileState& file, const InterchangeFile& target,
                                    std::span<std::uint8_t> recordBuffer) {
    const std::string ext = platform::SplitPath(target.path).ext;
    views::ProgressNotice progress("Exporting to " + ext + " File", "Records exported:");
    // Holds progress by reference, which is sound because both exports return before the window
    // goes out of scope.
    const NameCounter counted = [&progress](std::int64_t count) { progress.Show(count); };
    const TStringCollection& names = file.open->names;
    if (target.format == FileFormat::Dbf) return ExportTable(names, target.path, recordBuffer, counted);
    return ExportDelimited(names, target.path, target.format, counted);
}

// Export never overwrites: an existing file is refused and the dialog asks again.
session::NameVerdict NewFileVerdict(const std::string& path) {
    // Taken means that the typed name is accepted, not that a file already has it.
    if (!store::FileExists(path)) return session::NameVerdict::Taken;
    session::RefuseExisting(path);
    return session::NameVerdict::Refused;
}

void ReportWritten(const std::string& path, store::table::TableCode rc) {
    if (rc == platform::kDosFileExists) {
        session::RefuseExisting(path);  // it appeared while the file was written
    } else {
        session::DBFError(rc);  // nothing for 0
    }
}

}  // namespace

void ExportPlantList(const session::DataFileState& file, std::span<std::uint8_t> recordBuffer) {
    // IsOpen comes first because file.open is dereferenced right after it.
    if (!file.IsOpen() || file.open->names.Count() == 0) return;
    const std::optional<InterchangeFile> target =
        ChooseInterchangeFile("Export File Format", "Save file as ...",
                              [](const InterchangeFile& chosen) { return NewFileVerdict(chosen.path); });
    if (!target) return;
    ReportWritten(target->path, WriteExport(file, *target, recordBuffer));
}

void SaveSpreadsheetText(std::string_view fileTitle, const std::string& csv) {
    const std::string ext(ExtensionOf(FileFormat::Spreadsheet));
    std::string path;
    const bool taken =
        session::ChooseFileName("*" + ext, fileTitle, fdOKButton, hcNoContext, [&](const std::string& typed) {
            const std::optional<std::string> chosen = WithDefaultExtension(typed, ext);
            if (!chosen) return session::NameVerdict::Ended;
            // The dialog call returns only a bool, so the full name is kept here, extension
            // included; a refused name is replaced by the next one typed.
            path = *chosen;
            return NewFileVerdict(path);
        });
    if (!taken) return;
    ReportWritten(path, WriteNewFile(path, [&csv](platform::File& out) { return out.Write(csv.data(), csv.size()); }));
}

}  // namespace interchange
