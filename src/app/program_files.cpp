/*
 * Works out where the program's resource and help files are and words the message when the
 * resource file cannot be used. LocateProgramFiles comes first; the other functions rely on the
 * names it filled in.
 */
#include "app/program_files.h"

#include <cstdio>
#include <initializer_list>

#include "platform/paths.h"

namespace app {
namespace {

constexpr const char* kInstalledFolder = "../share/orva/";

// The first existing regular file NAME + one of the extensions, folder by folder.
std::optional<std::string> FindInFolders(const ProgramFiles& files, std::initializer_list<const char*> exts) {
    // The folder counts before the extension: an .OVR beside the program wins over a .REZ in the
    // installed folder.
    for (const std::string& folder : files.folders) {
        for (const char* ext : exts) {
            const auto found = platform::ResolveExisting(folder + files.programBaseName + ext);
            if (found && platform::EntryExists(*found, platform::EntryKind::RegularFile)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace

ProgramFiles LocateProgramFiles(const std::string& programPath) {
    ProgramFiles files;
    files.programPath = platform::ExpandPath(programPath);
    const platform::PathParts parts = platform::SplitPath(files.programPath);
    files.programBaseName = parts.name;
    // For /opt/bin/ORVA the folders are /opt/bin/ and /opt/share/orva/. They and the base name
    // must be set before FindInFolders, which reads both.
    files.folders = {parts.dir, platform::ExpandPath(parts.dir + kInstalledFolder)};
    files.resourceFileName = FindInFolders(files, {".REZ", ".OVR"}).value_or(files.programPath);
    files.helpFileName =
        FindInFolders(files, {".HLP"}).value_or(platform::DerivedName(parts.dir + parts.name, ".HLP"));
    return files;
}

std::optional<TResourceFile> OpenResourceFile(const ProgramFiles& files, std::string* error) {
    if (files.resourceFileName.empty()) return std::nullopt;
    return TResourceFile::Open(files.resourceFileName, error);
}

std::string ResourceFailureReason(const ProgramFiles& files, const std::string& openError) {
    // The program's own path is the fallback when no resource file was found, so this case is
    // tested first and openError is not mentioned.
    if (files.resourceFileName == files.programPath) {
        std::string where;
        for (const std::string& folder : files.folders) where += (where.empty() ? "" : " or ") + folder;
        return "the resource file " + files.programBaseName + ".rez was not found in " + where + ".";
    }
    if (openError.empty()) {
        return "the resource file " + files.resourceFileName + " lacks the menu bar, the status line or the hints.";
    }
    return "the resource file " + files.resourceFileName + " could not be read: " + openError + ".";
}

void ReportResourceFailure(const std::string& reason) {
    std::fputs("\a\aERROR:  Stream OPEN!\n", stdout);
    // Flushed so that the bells and the message come out before the reason, which goes to another
    // stream.
    std::fflush(stdout);
    std::fprintf(stderr, "dovuza: %s\n", reason.c_str());
}

}  // namespace app
