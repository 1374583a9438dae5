// The command line: --help and --version print their text, an unknown option is a usage
// error, and every other argument is a word of the data file's name.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using app::CommandLine;
using app::ParseCommandLine;
using Action = CommandLine::Action;

TEST(CommandLine, WordsNameTheDataFileAndOptionsActOrAreRefused) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::vector<std::string> words;
        std::string messageStart;
    };
    // The first option decides: words before it are dropped, and "--bogus" after "--version" is
    // not reported. A shortened option and a lone "-" are refused, not taken as words of the name.
    const Case cases[] = {
        {{}, Action::Run, {}, ""},
        {{"my", "plants"}, Action::Run, {"my", "plants"}, ""},
        {{"plants", "--help"}, Action::Help, {}, "usage: dovuza [data file]\n"},
        {{"--version", "--bogus"}, Action::Version, {}, "dovuza (ORVA) 1.3e\nCopyright (C) "},
        {{"plants", "-x"}, Action::UsageError, {}, "dovuza: unknown option '-x'\nusage: dovuza [data file]\n"},
        {{"--versio"}, Action::UsageError, {}, "dovuza: unknown option '--versio'\n"},
        {{"-"}, Action::UsageError, {}, "dovuza: unknown option '-'\n"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // Names the row in a failure by its first argument; front() on an empty vector is
        // undefined, hence the test.
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.fileWords, c.words) << shown;
        // Only the start is compared, so a row with an empty messageStart accepts whatever message
        // comes. A message shorter than expected fails here without throwing, since substr stops
        // at its end.
        EXPECT_EQ(line.message.substr(0, c.messageStart.size()), c.messageStart) << shown;
    }
}

TEST(CommandLine, VersionNamesTheLicence) {
    const std::string text = ParseCommandLine({"--version"}).message;
    EXPECT_NE(text.find("\nLicense MIT: "), std::string::npos) << text;
    EXPECT_NE(text.find("NO WARRANTY"), std::string::npos) << text;
}

}  // namespace
