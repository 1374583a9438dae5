// Finding the program's resource and help files beside it, under its base name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_files.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(ProgramFiles, ResourceFileOrder) {
    TempDir dir;
    dir.WriteFile("x", "program");
    app::ProgramFiles f = app::LocateProgramFiles(dir / "x");
    EXPECT_EQ(f.resourceFileName, dir / "x");  // the program file itself at last
    EXPECT_EQ(f.programBaseName, "x");
    EXPECT_EQ(f.helpFileName, dir / "x.HLP");
    dir.WriteFile("X.ovr", "");
    EXPECT_EQ(app::LocateProgramFiles(dir / "x").resourceFileName, dir / "X.ovr");
    dir.WriteFile("x.rez", "");
    EXPECT_EQ(app::LocateProgramFiles(dir / "x").resourceFileName, dir / "x.rez");
    dir.WriteFile("X.HLP", "");
    EXPECT_EQ(app::LocateProgramFiles(dir / "x").helpFileName, dir / "X.HLP");
}

TEST(ProgramFiles, UnreadableResourceFileFails) {
    TempDir dir;
    dir.WriteFile("x", "not a resource file");
    EXPECT_FALSE(app::OpenResourceFile(app::LocateProgramFiles(dir / "x")));
    EXPECT_FALSE(app::OpenResourceFile(app::ProgramFiles{}));
}

// Installed, the program sits in PREFIX/bin and its files in PREFIX/share/orva; files
// beside the program come first.
TEST(ProgramFiles, InstalledFilesAreFoundInShareOrva) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "share/orva");
    dir.WriteFile("bin/x", "program");
    dir.WriteFile("share/orva/x.rez", "");
    dir.WriteFile("share/orva/X.HLP", "");
    app::ProgramFiles f = app::LocateProgramFiles(dir / "bin/x");
    EXPECT_EQ(f.resourceFileName, dir / "share/orva/x.rez");
    EXPECT_EQ(f.helpFileName, dir / "share/orva/X.HLP");
    dir.WriteFile("bin/x.rez", "");
    EXPECT_EQ(app::LocateProgramFiles(dir / "bin/x").resourceFileName, dir / "bin/x.rez");
}

// The line on standard error names the file that is missing and where it was looked
// for, or the file that could not be read and why.
TEST(ProgramFiles, ResourceFailureSaysWhichFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    dir.WriteFile("bin/x", "program");
    const app::ProgramFiles alone = app::LocateProgramFiles(dir / "bin/x");
    EXPECT_EQ(app::ResourceFailureReason(alone, "not a resource file"),
              "the resource file x.rez was not found in " + dir.Dir() + "bin/ or " + dir.Dir() + "share/orva/.");
    dir.WriteFile("bin/x.rez", "damaged");
    const app::ProgramFiles found = app::LocateProgramFiles(dir / "bin/x");
    EXPECT_EQ(app::ResourceFailureReason(found, "bad header"),
              "the resource file " + dir.Dir() + "bin/x.rez could not be read: bad header.");
    EXPECT_EQ(app::ResourceFailureReason(found, ""),
              "the resource file " + dir.Dir() + "bin/x.rez lacks the menu bar, the status line or the hints.");
}

}  // namespace
