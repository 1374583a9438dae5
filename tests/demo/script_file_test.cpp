// Reading the demo script: line ends, the Ctrl-Z end, long lines, rewinding.
#include <gtest/gtest.h>

#include <fstream>

#include "demo/script_file.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace demo {
namespace {

// Binary mode keeps CR, LF and Ctrl-Z bytes as given; the temporary stream closes at the end of
// its statement, so the file is complete before the path is used.
std::string Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
    std::string path = dir.Dir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ScriptFile, ReadsLinesUpToCtrlZ) {
    TempDir dir;
    TScriptFile f;
    // In "W 1\r\r\n" the first CR ends "W 1" and the CR LF after it ends an empty line; "K B" lies
    // behind the Ctrl-Z and is never read.
    ASSERT_TRUE(f.Init(Write(dir, "s.scr", "K A\r\nT 5\nW 1\r\r\nM x\x1AK B\r\n")));
    EXPECT_EQ(f.ReadLine(), "K A");
    EXPECT_EQ(f.ReadLine(), "T 5");
    EXPECT_EQ(f.ReadLine(), "W 1");
    EXPECT_EQ(f.ReadLine(), "");
    EXPECT_FALSE(f.AtEnd());
    EXPECT_EQ(f.ReadLine(), "M x");
    EXPECT_TRUE(f.AtEnd());
    f.Rewind();
    EXPECT_EQ(f.ReadLine(), "K A");
}

TEST(ScriptFile, CutsLongLinesAndFindsTheNameCaseBlind) {
    TempDir dir;
    Write(dir, "dazuzuza.scr", "M " + std::string(9000, 'x') + "\r\nK B");
    TScriptFile f;
    ASSERT_TRUE(f.Init(dir.Dir() + "DAZUZUZA.SCR"));
    // The line has 9002 characters; those past 255 are dropped, not returned as a next line.
    EXPECT_EQ(f.ReadLine().size(), 255u);
    EXPECT_EQ(f.ReadLine(), "K B");
    EXPECT_TRUE(f.AtEnd());
}

TEST(ScriptFile, MissingFileDoesNotOpen) {
    TempDir dir;
    TScriptFile f;
    EXPECT_FALSE(f.Init(dir.Dir() + "none.scr"));
    EXPECT_FALSE(f.IsOpen());
    // A loop that reads until AtEnd therefore ends at once without a file.
    EXPECT_TRUE(f.AtEnd());
}

}  // namespace
}  // namespace demo
