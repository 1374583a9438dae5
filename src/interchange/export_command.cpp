#include "interchange/export_command.h"

#include <string>

#include "framework/msgbox.h"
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

void RefuseExisting(const std::string& path) {
    messageBox(session::NameOnDisk(path) + " already exists.  Try another name.", mfWarning | mfOKButton);
}

store::table::TableCode WriteExport(const session::DataFileState& file, const InterchangeFile& target,
                                    std::span<std::uint8_t> recordBuffer) {
    const std::string ext = platform::SplitPath(target.path).ext;
    views::ProgressNotice progress("Exporting to " + ext + " File", "Records exported:");
    const NameCounter counted = [&progress](std::int64_t count) { progress.Show(count); };
    const TStringCollection& names = file.open->names;
    if (target.format == FileFormat::Dbf) return ExportTable(names, target.path, recordBuffer, counted);
    return ExportDelimited(names, target.path, target.format, counted);
}

}  // namespace

void ExportPlantList(const session::DataFileState& file, std::span<std::uint8_t> recordBuffer) {
    if (!file.IsOpen() || file.open->names.Count() == 0) return;
    const std::optional<InterchangeFile> target = ChooseInterchangeFile("Export File Format", "Save file as ...");
    if (!target) return;
    if (store::FileExists(target->path)) {
        RefuseExisting(target->path);
        return;
    }
    const store::table::TableCode rc = WriteExport(file, *target, recordBuffer);
    if (rc == platform::kDosFileExists) {
        RefuseExisting(target->path);  // it appeared while the export was written
    } else {
        session::DBFError(rc);  // nothing for 0
    }
}

void SaveSpreadsheetText(std::string_view fileTitle, const std::string& csv) {
    const std::optional<std::string> path = ChooseFileWithExtension(fileTitle, ExtensionOf(FileFormat::Spreadsheet));
    if (!path) return;
    if (store::FileExists(*path)) {
        RefuseExisting(*path);
        return;
    }
    const store::table::TableCode rc = WriteNewFile(*path, [&csv](platform::File& out) { return out.Write(csv.data(), csv.size()); });
    if (rc == platform::kDosFileExists) {
        RefuseExisting(*path);
    } else {
        session::DBFError(rc);
    }
}

}  // namespace interchange
