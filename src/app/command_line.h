// The command line of dovuza. `--help` and `--version` print their text on standard output
// and end the program with 0; any other argument that begins with "-" is a usage error: a
// short usage on standard error and exit status 2. The remaining arguments are the words of
// the data file's name, which TOrvaApp joins with blanks.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr int kUsageExitCode = 2;

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::vector<std::string> fileWords;  // Run: the words of the data file's name
    std::string message;  // Help, Version, UsageError: the text to print
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
