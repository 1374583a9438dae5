/*
 * Runs the import command from the backup question to the report of its outcome. AskAndImport
 * settles the backup first, then lets CheckSource judge each chosen file while the file dialog can
 * still ask again, and hands the accepted one to ImportDbf or ImportText by its format. Both
 * append through AppendWithIndexBuiltOnce and pass the resulting code to DBFError.
 */
#include "interchange/import_command.h"

#include <string>

#include "framework/msgbox.h"
#include "framework/window.h"
#include "interchange/format_dialog.h"
#include "interchange/import_records.h"
#include "platform/paths.h"
#include "session/dbf_error_box.h"
#include "session/file_choice.h"
#include "store/bulk_append.h"
#include "store/data_file_table.h"
#include "store/table/table.h"
#include "views/notice_windows.h"
#include "views/window_messages.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr const char* kBackupQuestion =
    "Importing files with a bad format could damage opened data file. Create a backup file first?";

// Asks for the backup and makes it; false when the import must not go on.
bool BackedUpAsAsked() {
    const std::uint16_t answer = messageBox(kBackupQuestion, mfWarning | mfYesNoCancel);
    if (answer == cmCancel) return false;
    // Any answer other than Yes and Cancel goes on without a backup.
    if (answer != cmYes) return true;
    const std::string dataPath = store::table::DbfName();
    // With error halting off, a failing copy comes back as a code, which DBFError reports and
    // which makes this function return false.
    store::ErrorHaltOff halt;
    return !session::DBFError(store::table::CopyFile(dataPath, store::BackupPathFor(dataPath)));
}

constexpr const char* kNothingImported = "Nothing was imported.";

// The end message of a UTF-8 import that had to replace characters.
std::string ReplacedValuesText(std::int64_t values) {
    // The rest of the sentence fits both numbers: "1 imported value had", "2 imported values had".
    return std::to_string(values) + (values == 1 ? " imported value" : " imported values") +
           " had characters replaced by the nearest ones ORVA can store.";
}

// The file must exist and be a regular file; a refused name comes back in the file dialog.
session::NameVerdict CheckSource(const InterchangeFile& source) {
    const bool exists = store::FileExists(source.path);
    if (!exists) {
        const platform::PathParts parts = platform::SplitPath(source.path);
        messageBox(parts.name + parts.ext + " does not exist. Try again.", mfWarning | mfOKButton);
        return session::NameVerdict::Refused;
    }
    // Asked only of a path that exists, so a missing file gets the message above and nothing else.
    return session::RefuseIfNotRegularFile(source.path) ? session::NameVerdict::Refused : session::NameVerdict::Taken;
}

void ImportText(const InterchangeFile& source) {
    TableCode rc = 0;
    std::int64_t replaced = 0;
    {
        // The window lives only in this block, so it is gone before an error or message box opens.
        views::ProgressNotice progress("Importing Records", "Records imported:");
        const RecordCounter counted = [&progress](std::int64_t count) { progress.Show(count); };
        rc = store::AppendWithIndexBuiltOnce(
            [&] { return ImportDelimited(source.path, SeparatorOf(source.format), counted, &replaced); });
    }
    if (session::DBFError(rc, kNothingImported)) return;
    if (replaced > 0) messageBox(ReplacedValuesText(replaced), mfInformation | mfOKButton);
}

void ImportDbf(const InterchangeFile& source) {
    std::string firstField;
    if (session::DBFError(FirstFieldName(source.path, &firstField))) return;
    // FirstFieldName has gone back to the data file's work area, so Field(1) is the data file's
    // own first field name. The comparison comes before the append, so a mismatch adds no records.
    if (firstField != store::table::Field(1)) {
        messageBox("Import Plant Name fieldname does not match current data file Plant Name fieldname. ",
                   mfWarning | mfOKButton);
        return;
    }
    TableCode rc = 0;
    {
        views::MessageNotice notice("Please wait...Importing .DBF records.");
        rc = store::AppendWithIndexBuiltOnce([&source] { return ImportTable(source.path); });
    }
    session::DBFError(rc, kNothingImported);
}

void AskAndImport() {
    if (!BackedUpAsAsked()) return;
    const std::optional<InterchangeFile> source =
        ChooseInterchangeFile("Import File Format", "Open import file ...", CheckSource);
    if (!source) return;
    if (source->format == FileFormat::Dbf) {
        ImportDbf(*source);
    } else {
        ImportText(*source);
    }
}

}  // namespace

void ImportRecords(const session::DataFileState& file) {
    if (!file.IsOpen()) return;
    AskAndImport();
    // AskAndImport reports no outcome, so the counts are redrawn whichever way it ended.
    views::RedrawListCounts(file);
}

}  // namespace interchange
