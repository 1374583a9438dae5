/*
 * Holds the application's entry points for data files. The Open command runs the file dialog and
 * passes the chosen name to OpenDataFile, which answers with an error box and false.
 */
#include "app/data_file.h"

#include "app/commands.h"
#include "app/exec_dialog.h"
#include "app/program_state.h"
#include "framework/data_string.h"
#include "framework/file_dialog.h"
#include "framework/msgbox.h"
#include "platform/paths.h"

namespace app {
namespace {
constexpr std::uint8_t kFileNameHistory = 100;
}  // namespace

bool FileExists(const std::string& path) {
    const auto found = platform::ResolveExisting(path);
    // The name may also resolve to a directory, so the kind of the entry is checked too.
    return found && platform::EntryExists(*found, platform::EntryKind::RegularFile);
}

void NewDataFile(const TResourceFile&) {}

void OpenDataFileCommand(const TResourceFile& resources) {
    auto dialog = std::make_unique<TFileDialog>("*.DBF", "Open a File", "~N~ame", fdOpenButton, kFileNameHistory);
    dialog->helpCtx = hcOpenFileDialog;
    // Serves as the dialog's data: it supplies the initial pattern and holds the chosen name
    // afterwards.
    TDataString<255> name;
    name.Set("*.DBF");
    if (ExecDialog(std::move(dialog), &name) != cmCancel) OpenDataFile(resources, name.Str());
}

bool OpenDataFile(const TResourceFile&, std::string_view path) {
    const platform::PathParts parts = platform::SplitPath(path);
    // The literal is split after \x03 (centre this line) because the D and a of "Data" would be
    // read as further hex digits.
    messageBox("\x03" "Data files cannot be opened in this version yet:\n\x03" + parts.name + parts.ext,
               mfError | mfOKButton);
    return false;
}

void CloseDataFile() {}

}  // namespace app
