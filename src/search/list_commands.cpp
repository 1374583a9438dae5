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

void RefuseExisting(const std::string& path) {
    messageBox(session::NameOnDisk(path) + " already exists.  Try another name.", mfWarning | mfOKButton);
}

// Each line's record through AddNamesEqualTo; false when low memory stopped the load.
bool AddLines(const session::DataFileState& file, const std::vector<std::string>& lines,
              views::ProgressNotice& progress) {
    for (const std::string& line : lines) {
        if (LowMemory()) return false;
        const ScanEnd end = AddNamesEqualTo(line, ListHooks(file, &progress));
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
    platform::TextLineSplitter splitter(kListLines);
    std::string block(kReadBlock, '\0');
    for (;;) {
        std::size_t got = 0;
        if (platform::DosCode rc = in.Read(block.data(), block.size(), &got)) return rc;
        std::vector<std::string> lines;
        if (got == 0) {
            splitter.Finish(lines);
        } else {
            splitter.Feed(std::string_view(block.data(), got), lines);
        }
        if (!AddLines(file, lines, progress) || got == 0) return platform::kDosOk;
    }
}

}  // namespace

void SaveList(const session::DataFileState& file) {
    if (views::ListIsEmpty(file)) return;
    const std::string chosen = session::ChooseFileName(kListWildcard, "Save list file as ...", fdOKButton, hcNoContext);
    if (chosen.empty()) return;
    const std::optional<std::string> path = session::WithExtension(chosen, kListExt);
    if (!path) return;
    if (store::FileExists(*path)) {
        RefuseExisting(*path);
        return;
    }
    const platform::DosCode rc = WriteListFile(*path, file.open->names);
    if (rc == platform::kDosFileExists) {
        RefuseExisting(*path);  // it appeared after the check
    } else {
        session::DBFError(rc);  // nothing for 0
    }
}

void LoadList(const session::DataFileState& file) {
    const std::string chosen = session::ChooseFileName(kListWildcard, "Open list file", fdOpenButton, hcNoContext);
    if (chosen.empty()) return;
    const std::optional<std::string> path = session::WithExtension(chosen, kListExt);
    if (!path) return;
    if (!store::FileExists(*path)) {
        const platform::PathParts parts = platform::SplitPath(*path);
        messageBox(parts.name + parts.ext + " does not exists.  Try again.", mfWarning | mfOKButton);
        return;
    }
    if (session::RefuseIfNotRegularFile(*path)) return;
    platform::File in;
    platform::DosCode rc = in.Open(platform::ResolveExisting(*path).value_or(*path), platform::OpenMode::Read);
    if (rc == platform::kDosOk) rc = LoadLines(file, in);
    session::DBFError(rc);  // nothing for 0
}

}  // namespace search
