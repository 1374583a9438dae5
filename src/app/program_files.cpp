#include "app/program_files.h"

#include <cstdio>

#include "platform/paths.h"

namespace app {

ProgramFiles LocateProgramFiles(const std::string& programPath) {
    ProgramFiles files;
    files.programPath = platform::ExpandPath(programPath);
    const platform::PathParts parts = platform::SplitPath(files.programPath);
    const std::string base = parts.dir + parts.name;
    for (const std::string& candidate : {base + ".REZ", base + ".OVR", files.programPath}) {
        if (const auto found = platform::ResolveExisting(candidate);
            found && platform::EntryExists(*found, platform::EntryKind::RegularFile)) {
            files.resourceFileName = *found;
            break;
        }
    }
    files.helpFileName = platform::DerivedName(base, ".HLP");
    files.programBaseName = parts.name;
    return files;
}

std::optional<TResourceFile> OpenResourceFile(const ProgramFiles& files) {
    if (files.resourceFileName.empty()) return std::nullopt;
    return TResourceFile::Open(files.resourceFileName);
}

void ReportResourceFailure() {
    std::fputs("\a\aERROR:  Stream OPEN!\n", stdout);
    std::fflush(stdout);
}

}  // namespace app
