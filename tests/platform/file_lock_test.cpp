// The lock a data file holds while it is open for changes: a POSIX record lock, which other
// processes (and, through NFS and SMB, other machines) see.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/file_lock.h"
#include "support/lock_in_another_process.h"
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

// The lock holds against another process, is the record lock that a network file system
// carries (a record-lock query sees it), and stays while another descriptor of the same
// file is opened and closed in the program that holds it.
TEST(FileLock, ARecordLockThatAnotherProcessSees) {
    testing_support::TempDir dir;
    dir.WriteFile("PLANTS.DBF", "x");
    const std::string path = dir / "PLANTS.DBF";
    FileLock lock;
    ASSERT_EQ(lock.Take(path), FileLock::Result::Taken);
    ::close(::open(path.c_str(), O_RDONLY));  // as reading the table or copying it does
    {
        testing_support::LockInAnotherProcess other(path);
        EXPECT_FALSE(other.Taken());
    }
    lock.Release();
    testing_support::LockInAnotherProcess other(path);
    ASSERT_TRUE(other.Taken());
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &query), 0);
    EXPECT_EQ(query.l_type, F_WRLCK) << "another process holds a write lock on the whole file";
    ::close(fd);
    EXPECT_EQ(lock.Take(path), FileLock::Result::HeldElsewhere);
}

}  // namespace
}  // namespace platform
