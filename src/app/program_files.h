// The program's own files, found under its base name in its folders: beside the program
// file first, then in ../share/orva/ relative to it (the installed layout):
//   the resource file: the first of BASE.REZ and BASE.OVR that exists in a folder (each
//     name case-blind), as a full path; else the program file itself;
//   the help file: BASE.HLP, the first that exists in a folder (case-blind), else that
//     spelling beside the program;
//   the base name: the hint for help context 0.
// OpenResourceFile reads the resource file; when that fails the program cannot run:
// ReportResourceFailure writes two bells and "ERROR:  Stream OPEN!" to standard output,
// then "dovuza: " and the reason (ResourceFailureReason) to standard error, and the
// program ends with exit code 255.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/resource.h"

namespace app {

inline constexpr int kResourceFailureExitCode = 255;

struct ProgramFiles {
    std::string programPath;
    std::string resourceFileName;
    std::string helpFileName;
    std::string programBaseName;
    std::vector<std::string> folders;  // where the files are looked for, in order, each with its "/"
};

ProgramFiles LocateProgramFiles(const std::string& programPath);
// `error` (when given) receives why the file could not be read.
std::optional<TResourceFile> OpenResourceFile(const ProgramFiles& files, std::string* error = nullptr);
// The reason for standard error: the resource file that was not found and the folders
// looked in, the one that could not be read and `openError`, or (openError empty) the
// one that lacks the required resources.
std::string ResourceFailureReason(const ProgramFiles& files, const std::string& openError);
void ReportResourceFailure(const std::string& reason);

}  // namespace app
