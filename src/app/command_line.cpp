/*
 * Turns the argument list into one CommandLine value that says whether to run, to print a text or
 * to report wrong usage. ParseCommandLine reads from left to right and returns at the first
 * option, dropping the file words gathered so far; it prints nothing itself.
 */
#include "app/command_line.h"

#include "about/about_dialog.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: dovuza [data file]\n"
    "       dovuza --help | --version\n";

std::string HelpText() {
    return std::string(kUsage) +
           "Opens the data file (NAME or NAME.DBF, found case-blind); without one, shows\n"
           "the About box and then the Open dialog.\n";
}

// The GNU form: program, package and version on the first line, then copyright and licence.
std::string VersionText() {
    return "dovuza (ORVA) " + std::string(about::kVersionNumber) +
           "\n"
           "Copyright (C) 2026-2027 the ORVA developers\n"
           "License MIT: <https://opensource.org/license/mit>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (arg == "--help") return {CommandLine::Action::Help, {}, HelpText()};
        if (arg == "--version") return {CommandLine::Action::Version, {}, VersionText()};
        // A lone "-" is refused here too, while an empty argument passes on as a file word.
        if (!arg.empty() && arg[0] == '-') {
            return {CommandLine::Action::UsageError, {}, "dovuza: unknown option '" + arg + "'\n" + kUsage};
        }
        line.fileWords.push_back(arg);
    }
    return line;
}

}  // namespace app
