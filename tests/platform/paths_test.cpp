#include "platform/paths.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

TEST(Paths, SplitIntoDirectoryNameAndExtension) {
    const struct { const char* path; const char* dir; const char* name; const char* ext; } cases[] = {
        {"/data/PLANTS.DBF", "/data/", "PLANTS", ".DBF"},
        {"PLANTS", "", "PLANTS", ""},
        {"a.b/NAME", "a.b/", "NAME", ""},
        {"x/y/list.old.LST", "x/y/", "list.old", ".LST"},
        {"dir/", "dir/", "", ""},
        {".hidden", "", ".hidden", ""},
    };
    for (const auto& c : cases) {
        PathParts p = SplitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

TEST(Paths, ExpandFoldsDotsAgainstTheCurrentDirectory) {
    EXPECT_EQ(ExpandPath("/a/b/../c/./d.dbf"), "/a/c/d.dbf");
    EXPECT_EQ(ExpandPath("/a/b/"), "/a/b/");
    EXPECT_EQ(ExpandPath("/.."), "/");
    EXPECT_EQ(ExpandPath("x.dbf"), CurrentDirectory() + "x.dbf");
}

TEST(Paths, Wildcards) {
    EXPECT_TRUE(HasWildcards("*.DBF"));
    EXPECT_TRUE(HasWildcards("PL?NTS"));
    EXPECT_FALSE(HasWildcards("PLANTS.DBF"));
    const struct { const char* pattern; const char* name; bool match; } cases[] = {
        {"*.DBF", "plants.dbf", true}, {"*.DBF", "plants.ind", false},
        {"*.*", "README", true},       {"PL?NTS.*", "PLANTS.DBF", true},
        {"P*S.DBF", "PLANTS.DBF", true}, {"P*S.DBF", "PLANT.DBF", false},
        {"*", "anything.x", true},     {"A?", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Paths, ExistingNamesResolveCaseBlindPreferringTheExactSpelling) {
    TempDir dir;
    dir.WriteFile("plants.dbf", "");
    ::mkdir((dir / "Sub").c_str(), 0777);
    dir.WriteFile("Sub/Herbs.DBF", "");
    dir.WriteFile("Sub/herbs.dbf", "");

    EXPECT_EQ(ResolveExisting(dir / "PLANTS.DBF"), dir / "plants.dbf");
    EXPECT_EQ(ResolveExisting(dir / "sub/HERBS.dbf"), dir / "Sub/Herbs.DBF");  // first in byte order
    EXPECT_EQ(ResolveExisting(dir / "SUB/herbs.dbf"), dir / "Sub/herbs.dbf");  // exact spelling wins
    EXPECT_EQ(ResolveExisting(dir / "Sub/Herbs.DBF"), dir / "Sub/Herbs.DBF");
    EXPECT_FALSE(ResolveExisting(dir / "missing.dbf").has_value());
}

// Names on disk are UTF-8: the case-blind match folds the letters that have a CP437 form
// the way the program upper-cases text; bytes that are not UTF-8 match only themselves.
TEST(Paths, CaseBlindMatchFoldsNonAsciiLetters) {
    TempDir dir;
    dir.WriteFile("JARD\u00cdN.DBF", "");
    dir.WriteFile("gr\u00fcn.dbf", "");
    dir.WriteFile("ros\x82.DBF", "");
    EXPECT_EQ(ResolveExisting(dir / "jard\u00edn.dbf"), dir / "JARD\u00cdN.DBF");
    EXPECT_EQ(ResolveExisting(dir / "GR\u00dcN.DBF"), dir / "gr\u00fcn.dbf");
    EXPECT_EQ(ResolveExisting(dir / "ROS\x82.dbf"), dir / "ros\x82.DBF");
    EXPECT_FALSE(ResolveExisting(dir / "ros\x83.DBF").has_value());
    // The program's upper-casing takes í to I, as the DOS country table did.
    EXPECT_EQ(ResolveExisting(dir / "JARDIN.DBF"), dir / "JARD\u00cdN.DBF");
}

// Names read from the disk are shown in CP437, a character without a CP437 form as the
// stand-in; such a name, and a CP437 spelling of a UTF-8 one, resolve to the entry on disk.
TEST(Paths, DiskNamesInCp437AndBack) {
    EXPECT_EQ(DiskNameToText("gr\u00fcn.dbf"), "gr\x81n.dbf");
    EXPECT_EQ(DiskNameToText("\u65e5\u672c.dbf"), "\xA8\xA8.dbf");
    EXPECT_EQ(DiskNameToText("ros\x82.DBF"), "ros\x82.DBF");  // not UTF-8: CP437 already
    TempDir dir;
    dir.WriteFile("gr\u00fcn.dbf", "");
    dir.WriteFile("\u65e5\u672c.dbf", "");
    EXPECT_EQ(ResolveExisting(dir / "GR\x9AN.DBF"), dir / "gr\u00fcn.dbf");
    EXPECT_EQ(ResolveExisting(dir / DiskNameToText("\u65e5\u672c.dbf")), dir / "\u65e5\u672c.dbf");
    EXPECT_FALSE(ResolveExisting(dir / "\xA8.dbf").has_value());
}

TEST(Paths, DerivedNamesTakeAnExistingSpellingElseTheGivenOne) {
    TempDir dir;
    dir.WriteFile("plants.ind", "");
    EXPECT_EQ(DerivedName(dir / "PLANTS", ".IND"), dir / "plants.ind");
    EXPECT_EQ(DerivedName(dir / "plants", ".HST"), dir / "plants.HST");
}

TEST(Paths, ExistenceByEntryKind) {
    TempDir dir;
    dir.WriteFile("file.txt", "");
    ::mkdir((dir / "PLANTS.DBF").c_str(), 0777);
    EXPECT_TRUE(EntryExists(dir / "FILE.TXT", EntryKind::RegularFile));
    EXPECT_TRUE(EntryExists(dir / "plants.dbf", EntryKind::Any));
    EXPECT_FALSE(EntryExists(dir / "plants.dbf", EntryKind::RegularFile));
    EXPECT_FALSE(EntryExists(dir / "none", EntryKind::Any));
}

}  // namespace
}  // namespace platform
