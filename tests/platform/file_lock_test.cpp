// The advisory lock a data file holds while it is open.
#include <gtest/gtest.h>

#include "platform/file_lock.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(FileLock, OneHolderAtATimeAndReleasedWithTheObject) {
    testing_support::TempDir dir;
    dir.WriteFile("PLANTS.DBF", "x");
    FileLock first;
    ASSERT_EQ(first.Take(dir / "PLANTS.DBF"), FileLock::Result::Taken);
    {
        // A second object is refused even within the same process, and its end must not drop the
        // lock that `first` holds.
        FileLock second;
        EXPECT_EQ(second.Take(dir / "PLANTS.DBF"), FileLock::Result::HeldElsewhere);
        EXPECT_FALSE(second.Held());
    }
    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    FileLock again;
    EXPECT_EQ(again.Take(dir / "PLANTS.DBF"), FileLock::Result::HeldElsewhere) << "the lock moved with the object";
    moved.Release();
    EXPECT_EQ(again.Take(dir / "PLANTS.DBF"), FileLock::Result::Taken);
    // A missing file is told apart from a lock held by someone else, so callers can treat the two
    // differently.
    EXPECT_EQ(FileLock().Take(dir / "NONE.DBF"), FileLock::Result::NotLocked);
}

}  // namespace
}  // namespace platform
