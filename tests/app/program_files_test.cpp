// Finding the program's resource and help files beside it, under its base name.
#include <gtest/gtest.h>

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

}  // namespace
