/*
 * Runs the file dialog in a loop steered by the caller's check, and supplies the path helpers and
 * warnings such a check can use. The check's verdict alone decides whether the loop returns or
 * asks again.
 */
#include "session/file_choice.h"

#include <memory>

#include "framework/data_string.h"
#include "framework/file_dialog.h"
#include "framework/msgbox.h"
#include "platform/paths.h"
#include "session/exec_dialog.h"

namespace session {
namespace {

constexpr std::uint8_t kFileNameHistory = 100;

}  // namespace

bool ChooseFileName(std::string_view wildcard, std::string_view title, std::uint16_t buttons, std::uint16_t helpCtx,
                    const NameCheck& check) {
    const platform::PathParts pattern = platform::SplitPath(wildcard);
    std::string startOn(wildcard);  // the folder and wildcard the dialog shows
    std::string typed(wildcard);  // its name line
    for (;;) {
        auto dialog = std::make_unique<TFileDialog>(startOn, title, "~N~ame", buttons, kFileNameHistory);
        dialog->helpCtx = helpCtx;
        // Carries the name line into the dialog and the chosen path back out, so it is filled
        // afresh from typed on each round.
        TDataString<255> name;
        name.Set(typed);
        if (ExecDialog(std::move(dialog), &name) == cmCancel) return false;
        const std::string path = name.Str();
        const NameVerdict verdict = check(path);
        // Ended returns false just as Cancel does; callers cannot tell the two apart.
        if (verdict != NameVerdict::Refused) return verdict == NameVerdict::Taken;
        const platform::PathParts chosen = platform::SplitPath(path);
        startOn = chosen.dir + pattern.name + pattern.ext;
        typed = chosen.name + chosen.ext;
    }
}

void RefuseExisting(const std::string& path) {
    messageBox(NameOnDisk(path) + " already exists.  Try another name.", mfWarning | mfOKButton);
}

// ext brings its own dot: "/data/rose.txt" with ".DBF" becomes "/data/rose.DBF".
std::optional<std::string> WithExtension(std::string_view path, std::string_view ext) {
    const platform::PathParts parts = platform::SplitPath(path);
    if (parts.name.empty()) return std::nullopt;
    return parts.dir + parts.name + std::string(ext);
}

std::string NameOnDisk(const std::string& path) {
    // A path that resolves to nothing on disk is shown as given.
    const platform::PathParts parts = platform::SplitPath(platform::ResolveExisting(path).value_or(path));
    return platform::DiskNameToText(parts.name + parts.ext);
}

// Call it only for an entry known to exist, since a missing one also fails the test and gets this
// warning.
bool RefuseIfNotRegularFile(const std::string& path) {
    if (platform::EntryExists(path, platform::EntryKind::RegularFile)) return false;
    messageBox(NameOnDisk(path) + " is not a regular file.  Try again.", mfWarning | mfOKButton);
    return true;
}

}  // namespace session
