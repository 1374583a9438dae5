// The program's own files, found beside the program file under its base name:
//   the resource file: the first of BASE.REZ, BASE.OVR and the program file itself that
//     exists (each name case-blind), as a full path; empty when none exists;
//   the help file: BASE.HLP (an existing case-blind match, else that spelling);
//   the base name: the hint for help context 0.
// OpenResourceFile reads the resource file; when that fails the program cannot run:
// ReportResourceFailure writes two bells and "ERROR:  Stream OPEN!" to standard output,
// and the program ends with exit code 255.
#pragma once

#include <optional>
#include <string>

#include "framework/resource.h"

namespace app {

inline constexpr int kResourceFailureExitCode = 255;

struct ProgramFiles {
    std::string programPath;
    std::string resourceFileName;
    std::string helpFileName;
    std::string programBaseName;
};

ProgramFiles LocateProgramFiles(const std::string& programPath);
std::optional<TResourceFile> OpenResourceFile(const ProgramFiles& files);
void ReportResourceFailure();

}  // namespace app
