/*
 * Saves the Plant List's names to a list file and loads such a file back into the list. Both
 * commands get their path from ChooseListFile, which adds the extension and lets the command's own
 * check accept or refuse the name while the dialog is in use. Loading passes blocks through a line
 * splitter and looks up each line in the data file at once, so names are listed while the file is
 * still being read. Failure codes travel back to the command, which shows them in one place.
 */
#include "search/list_commands.h"

#include <string>
#include <vector>

#include "framework/file_dialog.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "search/list_file.h"
#include "search/plant_list_feed.h"
#include "session/dbf_error_box.h"
#include "session/file_choice.h"
#include "store/data_file_table.h"
#include "views/notice_windows.h"
#include "views/window_messages.h"

namespace search {
namespace {

constexpr const char* kListWildcard = "*.LST";
constexpr const char* kListExt = ".LST";
constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

// Each line's record through AddNamesEqualTo; false when low memory stopped the load.
bool AddLines(const session::DataFileState& file, const std::vector<std::string>& lines,
              views::ProgressNotice& progress) {
    for (const std::string& line : lines) {
        // Asked before each line, as every lookup may add to the list in memory.
        if (LowMemory()) return false;
        const ScanEnd end = AddNamesEqualTo(line, ListHooks(file, &progress));
        // An end other than Complete, such as a table error, stops the load as well; names already
        // added stay.
        if (end != ScanEnd::Complete) {
            WarnIfStopped(end);
            return false;
        }
    }
    return true;
}

// Reads the open list file block by block, listing as it goes; the read's failure code.
platform::DosCode LoadLines(const session::DataFileState& file, platform::File& in) {
    views::ProgressNotice progress("Checking Plant List Names", "Checking data file: ");
    // Lives across the blocks, so a line cut by a block's end is joined with its rest from the
    // next read.
    platform::TextLineSplitter splitter(kListLines);
    std::string block(kReadBlock, '\0');
    for (;;) {
        std::size_t got = 0;
        // A failed read leaves through here; the lines of earlier blocks are already listed and
        // stay so.
        if (platform::DosCode rc = in.Read(block.data(), block.size(), &got)) return rc;
        std::vector<std::string> lines;
        // No bytes means the end of the file: Finish gives out a last line that has no line end.
        if (got == 0) {
            splitter.Finish(lines);
        } else {
            splitter.Feed(std::string_view(block.data(), got), lines);
        }
        // The lines are added before the end is tested, or those from Finish would be lost. A stop
        // in AddLines is no read failure and returns kDosOk, so no error box follows for it.
        if (!AddLines(file, lines, progress) || got == 0) return platform::kDosOk;
    }
}

// The list file (NAME.LST) chosen in the file dialog titled title, once check has taken
// it; nothing after Cancel or an empty name.
std::optional<std::string> ChooseListFile(std::string_view title, std::uint16_t buttons,
                                          const session::NameCheck& check) {
    std::string path;
    const bool chosen =
        session::ChooseFileName(kListWildcard, title, buttons, hcNoContext, [&](const std::string& typed) {
            const std::optional<std::string> named = session::WithExtension(typed, kListExt);
            // Without a usable name the dialog ends instead of asking again, and the caller gets
            // nothing.
            if (!named) return session::NameVerdict::Ended;
            // Set before the check, so path may hold a refused name for a while; it is returned
            // only once a name has been chosen.
            path = *named;
            return check(path);
        });
    if (!chosen) return std::nullopt;
    return path;
}

}  // namespace

void SaveList(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    const std::optional<std::string> path =
        ChooseListFile("Save list file as ...", fdOKButton, [](const std::string& named) {
            // An early answer while the user can still type another name. The file may yet appear
            // before the write, so the result of WriteListFile is tested for it again.
            if (!store::FileExists(named)) return session::NameVerdict::Taken;
            session::RefuseExisting(named);
            return session::NameVerdict::Refused;
        });
    if (!path) return;
    const platform::DosCode rc = WriteListFile(*path, file.open->names);
    if (rc == platform::kDosFileExists) {
        session::RefuseExisting(*path);  // it appeared after the check
    } else {
        const platform::PathParts parts = platform::SplitPath(*path);
        session::DBFError(rc, parts.name + parts.ext + " was not saved.");  // nothing for 0
    }
}

void LoadList(const session::DataFileState& file) {
    const std::optional<std::string> path =
        ChooseListFile("Open list file", fdOpenButton, [](const std::string& named) {
            if (!store::FileExists(named)) {
                const platform::PathParts parts = platform::SplitPath(named);
                messageBox(parts.name + parts.ext + " does not exists.  Try again.", mfWarning | mfOKButton);
                return session::NameVerdict::Refused;
            }
            return session::RefuseIfNotRegularFile(named) ? session::NameVerdict::Refused : session::NameVerdict::Taken;
        });
    if (!path) return;
    platform::File in;
    // When no existing path is resolved, the chosen one is opened as it is, and the open's own
    // code tells what went wrong.
    platform::DosCode rc = in.Open(platform::ResolveExisting(*path).value_or(*path), platform::OpenMode::Read);
    // Reads only after a good open; either failure ends up in rc and reaches the same box.
    if (rc == platform::kDosOk) rc = LoadLines(file, in);
    session::DBFError(rc);  // nothing for 0
}

}  // namespace search
