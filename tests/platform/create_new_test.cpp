// Creating a file that must not exist yet: an existing one, however it came, stays as it is.
#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(File, CreateNewMakesAFileButNeverReplacesOne) {
    testing_support::TempDir dir;
    File made;
    ASSERT_EQ(made.CreateNew(dir / "NEW.LST"), kDosOk);
    ASSERT_EQ(made.Write("abc", 3), kDosOk);
    ASSERT_EQ(made.Close(), kDosOk);
    EXPECT_EQ(dir.ReadFile("NEW.LST"), "abc");

    File again;
    EXPECT_EQ(again.CreateNew(dir / "NEW.LST"), kDosFileExists);
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(dir.ReadFile("NEW.LST"), "abc");
    EXPECT_EQ(again.CreateNew(dir / "no/such/dir/X.LST"), kDosFileNotFound);
}

}  // namespace
}  // namespace platform
