#include "platform/file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/fault.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// The same errno can give different codes depending on the operation: EIO is 5 on opening, 100 on
// reading and 101 on writing.
TEST(DosErrors, ErrnoMapsToDosCodes) {
    const struct { int err; FileOpKind kind; DosCode code; } cases[] = {
        {ENOENT, FileOpKind::Open, 2},   {ENOTDIR, FileOpKind::Open, 3},
        {EMFILE, FileOpKind::Open, 4},   {ENFILE, FileOpKind::Open, 4},
        {EACCES, FileOpKind::Open, 5},   {EPERM, FileOpKind::Open, 5},
        {EROFS, FileOpKind::Write, 5},   {EISDIR, FileOpKind::Open, 5},
        {EBADF, FileOpKind::Read, 6},    {ENOMEM, FileOpKind::Open, 8},
        {ENOSPC, FileOpKind::Write, 101}, {EFBIG, FileOpKind::Write, 101},
        {EDQUOT, FileOpKind::Write, 101}, {EIO, FileOpKind::Open, 5},
        {EIO, FileOpKind::Read, 100},    {EIO, FileOpKind::Write, 101},
    };
    for (const auto& c : cases) EXPECT_EQ(DosCodeFromErrno(c.err, c.kind), c.code) << c.err;
}

TEST(File, OpeningWhatIsNotAFile) {
    TempDir dir;
    File f;
    EXPECT_EQ(f.Open(dir / "missing.dbf", OpenMode::Read), kDosFileNotFound);
    // A missing folder counts as file not found. Path not found is kept for a path that runs
    // through a plain file, as "plain/x" does below.
    EXPECT_EQ(f.Open(dir / "nodir/x.dbf", OpenMode::Read), kDosFileNotFound);
    EXPECT_EQ(f.Open(dir.Dir(), OpenMode::Read), kDosAccessDenied);
    dir.WriteFile("plain", "x");
    EXPECT_EQ(f.Open(dir / "plain/x", OpenMode::Read), kDosPathNotFound);
    EXPECT_FALSE(f.IsOpen());
}

TEST(File, AFileOpenedForReadingRefusesWrites) {
    TempDir dir;
    dir.WriteFile("r", "abc");
    File f;
    ASSERT_EQ(f.Open(dir / "r", OpenMode::Read), kDosOk);
    EXPECT_EQ(f.Write("x", 1), kDosAccessDenied);
    EXPECT_EQ(f.WriteAt(0, "x", 1), kDosAccessDenied);
    EXPECT_EQ(f.Truncate(0), kDosAccessDenied);
    EXPECT_EQ(f.Close(), kDosOk);
    EXPECT_EQ(dir.ReadFile("r"), "abc");
    {
        // The first operation, opening for writing, is refused, and OpenForUpdate still succeeds
        // by opening for reading. The later Write is denied although the plan has ended, because
        // the file itself is open for reading.
        FaultPlan refuseWriting(1, kDosAccessDenied);  // stands in for a read-only file
        ASSERT_EQ(f.OpenForUpdate(dir / "r"), kDosOk);
    }
    EXPECT_EQ(f.Write("x", 1), kDosAccessDenied);
    EXPECT_EQ(f.OpenForUpdate(dir / "missing"), kDosFileNotFound);
}

TEST(File, WriteReadSeekTruncateAndCommit) {
    TempDir dir;
    File f;
    ASSERT_EQ(f.Create(dir / "t.bin"), kDosOk);
    ASSERT_EQ(f.Write("hello world", 11), kDosOk);
    ASSERT_EQ(f.WriteAt(0, "J", 1), kDosOk);
    ASSERT_EQ(f.Truncate(5), kDosOk);
    ASSERT_EQ(f.Commit(), kDosOk);
    // After the cut to "Jello", reading from 1 gives 4 bytes for a request of 16. A short read is
    // still kDosOk, so `got` has to be looked at.
    ASSERT_EQ(f.Seek(1), kDosOk);
    char buf[16];
    std::size_t got = 0;
    ASSERT_EQ(f.Read(buf, sizeof buf, &got), kDosOk);
    EXPECT_EQ(std::string(buf, got), "ello");
    ASSERT_EQ(f.ReadAt(0, buf, 2, &got), kDosOk);
    EXPECT_EQ(std::string(buf, got), "Je");
    std::int64_t size = 0;
    ASSERT_EQ(f.Size(&size), kDosOk);
    EXPECT_EQ(size, 5);
}

// A file-size limit stands in for a full disk: the write that crosses it fails.
TEST(File, WriteBeyondTheFileSizeLimitIsAWriteFault) {
    TempDir dir;
    File f;
    ASSERT_EQ(f.Create(dir / "big.bin"), kDosOk);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which the test
    // can see.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers the soft limit alone, since an unprivileged process could not raise the hard one
    // again. Of the 8192 bytes the first 4096 fit, so a partly done write must still end as a
    // fault.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string block(8192, 'x');
    // The result is kept and checked after the limit and the signal handler are back, so a failing
    // check does not run under them.
    const DosCode rc = f.Write(block.data(), block.size());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(rc, kDosWriteFault);
}

TEST(File, RemoveRenameAndTakeTimeAndModeThroughTheDescriptor) {
    TempDir dir;
    dir.WriteFile("a", "1");
    dir.WriteFile("b", "2");
    EXPECT_EQ(RenameFile(dir / "a", dir / "b"), kDosOk);
    EXPECT_EQ(dir.ReadFile("b"), "1");
    EXPECT_EQ(RemoveFile(dir / "a"), kDosFileNotFound);
    std::string content;
    EXPECT_EQ(ReadWholeFile(dir / "b", &content), kDosOk);
    EXPECT_EQ(content, "1");

    dir.WriteFile("old", "o");
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "old").c_str(), times, 0), 0);
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0640), 0);
    File f;
    ASSERT_EQ(f.Create(dir / "c"), kDosOk);
    ASSERT_EQ(f.TakeTimesOf(dir / "old"), kDosOk);
    ASSERT_EQ(f.TakeModeOf(dir / "old"), kDosOk);
    ASSERT_EQ(RenameFile(dir / "c", dir / "d"), kDosOk);  // the name no longer matters
    ASSERT_EQ(f.Close(), kDosOk);
    struct stat st {};
    ::stat((dir / "d").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What stands at a temporary's name is replaced, never followed: a link to a file there
// leaves the file as it was, a link that leads nowhere makes nothing at its target, a
// hard link's other name keeps its bytes, and a folder is refused.
TEST(File, CreateNeverFollowsWhatStandsAtTheName) {
    TempDir dir;
    dir.WriteFile("sentinel", "precious");
    ASSERT_EQ(::symlink((dir / "sentinel").c_str(), (dir / "to-file").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
    dir.WriteFile("other", "other bytes");
    ASSERT_EQ(::link((dir / "other").c_str(), (dir / "hard").c_str()), 0);
    for (const char* name : {"to-file", "dangling", "hard"}) {
        File f;
        ASSERT_EQ(f.Create(dir / name), kDosOk) << name;
        ASSERT_EQ(f.Write("new", 3), kDosOk);
        ASSERT_EQ(f.Close(), kDosOk);
        EXPECT_EQ(dir.ReadFile(name), "new") << name;
        EXPECT_FALSE(std::filesystem::is_symlink(dir / name)) << name;
    }
    EXPECT_EQ(dir.ReadFile("sentinel"), "precious");
    EXPECT_EQ(dir.ReadFile("other"), "other bytes");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    std::filesystem::create_directory(dir / "folder");
    File f;
    EXPECT_EQ(f.Create(dir / "folder"), kDosAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));

    RemoveStaleEntry(dir / "dangling");
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling2").c_str()), 0);
    RemoveStaleEntry(dir / "dangling2");
    RemoveStaleEntry(dir / "folder");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "dangling2")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

// A FIFO without a writer is refused at once instead of making the open wait; so is a
// device. A link is refused where the caller asks for it.
TEST(File, OnlyRegularFilesOpen) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    File f;
    EXPECT_EQ(f.Open(dir / "fifo", OpenMode::Read), kDosAccessDenied);
    EXPECT_EQ(f.Open(dir / "fifo", OpenMode::ReadWrite), kDosAccessDenied);
    EXPECT_EQ(f.Open("/dev/null", OpenMode::Read), kDosAccessDenied);
    dir.WriteFile("real", "r");
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(f.Open(dir / "link", OpenMode::ReadWriteNotLink), kDosAccessDenied);
    ASSERT_EQ(f.Open(dir / "link", OpenMode::ReadWrite), kDosOk);
    File other;
    ASSERT_EQ(other.Open(dir / "real", OpenMode::Read), kDosOk);
    EXPECT_TRUE(f.SameFileAs(other));
    ASSERT_EQ(f.Write("w", 1), kDosOk);  // writes work once the open has given up waiting
}

TEST(File, RenameWithoutReplacingLeavesAnExistingFileAlone) {
    TempDir dir;
    dir.WriteFile("new", "n");
    dir.WriteFile("there", "t");
    EXPECT_EQ(RenameWithoutReplacing(dir / "new", dir / "there"), kDosFileExists);
    EXPECT_EQ(dir.ReadFile("there"), "t");
    EXPECT_EQ(dir.ReadFile("new"), "n");
    EXPECT_EQ(RenameWithoutReplacing(dir / "new", dir / "free"), kDosOk);
    EXPECT_EQ(dir.ReadFile("free"), "n");
    EXPECT_EQ(RemoveFile(dir / "new"), kDosFileNotFound);
}

// PlaceNewFile is given the result of the writing. After a failure it removes the ".$$$" file and
// passes the code on; after success it renames, but not over an existing file, and then too the
// ".$$$" file goes.
TEST(File, ANewFileWrittenBesideTakesItsNameOnlyWhenWholeAndFree) {
    TempDir dir;
    const std::string path = dir / "new";
    dir.WriteFile("new.$$$", "n");
    EXPECT_EQ(PlaceNewFile(path, kDosWriteFault), kDosWriteFault);  // the writing failed
    EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
    EXPECT_FALSE(std::filesystem::exists(path));
    dir.WriteFile("new", "there");
    dir.WriteFile("new.$$$", "n");
    EXPECT_EQ(PlaceNewFile(path, kDosOk), kDosFileExists);
    EXPECT_EQ(dir.ReadFile("new"), "there");
    EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
    ASSERT_EQ(RemoveFile(path), kDosOk);
    dir.WriteFile("new.$$$", "n");
    EXPECT_EQ(PlaceNewFile(path, kDosOk), kDosOk);
    EXPECT_EQ(dir.ReadFile("new"), "n");
}

// Names typed in the program are CP437; the disk gets them as UTF-8, while an existing
// entry keeps the spelling it has (a folder named in CP437 bytes by DOS, a UTF-8 name).
TEST(File, TypedNamesReachTheDiskAsUtf8) {
    TempDir dir;
    File created;
    ASSERT_EQ(created.Create(dir / "ros\x82.DBF"), kDosOk);  // "rosé" as typed
    ASSERT_EQ(created.Close(), kDosOk);
    EXPECT_EQ(dir.ReadFile("ros\u00e9.DBF"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "ros\x82.DBF"));

    std::filesystem::create_directory(dir / "caf\u00e9");
    dir.WriteFile("caf\u00e9/gr\u00fcn.dbf", "g");
    std::string content;
    // Both the folder and the file name are typed in CP437 here, so each part of the path has to
    // be matched with its UTF-8 entry.
    EXPECT_EQ(ReadWholeFile(dir / "caf\x82/gr\x81n.dbf", &content), kDosOk);
    EXPECT_EQ(content, "g");
    EXPECT_EQ(RenameFile(dir / "caf\x82/gr\x81n.dbf", dir / "caf\x82/\x9a.dbf"), kDosOk);  // Ü
    EXPECT_EQ(dir.ReadFile("caf\u00e9/\u00dc.dbf"), "g");
    EXPECT_EQ(RemoveFile(dir / "caf\u00e9/\u00dc.dbf"), kDosOk);  // already the disk's spelling

    dir.WriteFile("old\x82", "dos");  // written as CP437 bytes: found as it is
    EXPECT_EQ(ReadWholeFile(dir / "old\x82", &content), kDosOk);
    EXPECT_EQ(content, "dos");
}

TEST(File, ATemporaryFolderGoesWithWhatItHolds) {
    TempDir dir;
    const char* const old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir.Dir().c_str(), 1);
    std::string held;
    {
        TemporaryFolder folder;
        ASSERT_EQ(folder.Create(), kDosOk);
        held = folder.Dir();
        EXPECT_EQ(held.rfind(dir.Dir(), 0), 0u);
        File inside;
        ASSERT_EQ(inside.Create(held + "PLANTS.IND"), kDosOk);
        TemporaryFolder moved = std::move(folder);
        EXPECT_EQ(folder.Dir(), "");  // NOLINT(bugprone-use-after-move): the moved-from folder is empty
        EXPECT_EQ(moved.Dir(), held);
    }
    EXPECT_FALSE(std::filesystem::exists(held));

    ::setenv("TMPDIR", (dir / "missing").c_str(), 1);
    TemporaryFolder nowhere;
    EXPECT_NE(nowhere.Create(), kDosOk);  // an error, not an exception
    EXPECT_EQ(nowhere.Dir(), "");
    if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
}

// A work file is the user's alone and leaves nothing in its folder, not even while open:
// a link planted under the stem's name is not followed.
TEST(File, AWorkFileHasNoNameAndIsTheUsersAlone) {
    TempDir dir;
    dir.WriteFile("sentinel", "kept");
    std::filesystem::create_symlink(dir / "sentinel", dir / "843~~567");
    File work;
    ASSERT_EQ(work.CreateWorkFile(dir.Dir(), "843~~567"), kDosOk);
    ASSERT_EQ(work.WriteAt(0, "sorted", 6), kDosOk);
    char back[6];
    std::size_t got = 0;
    ASSERT_EQ(work.ReadAt(0, back, sizeof back, &got), kDosOk);
    EXPECT_EQ(std::string(back, got), "sorted");
    struct stat st {};
    ASSERT_EQ(::fstat(work.Descriptor(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Dir())) ++entries;
    EXPECT_EQ(entries, 2u);  // the sentinel and the planted link
    EXPECT_EQ(dir.ReadFile("sentinel"), "kept");
    EXPECT_EQ(work.Close(), kDosOk);
}

TEST(FaultSeam, FailsTheKthOperationOnceOrFromThenOn) {
    TempDir dir;
    File f;
    ASSERT_EQ(f.Create(dir / "f"), kDosOk);
    {
        // Counting starts with the plan, so the Create above is not included. "a" is operation 1,
        // "b" is 2 and fails, "c" is 3; the failed one is counted too.
        FaultPlan plan(2, kDosWriteFault, FaultMode::Once);
        EXPECT_EQ(f.Write("a", 1), kDosOk);
        EXPECT_EQ(f.Write("b", 1), kDosWriteFault);
        EXPECT_EQ(f.Write("c", 1), kDosOk);
        EXPECT_TRUE(plan.Fired());
        EXPECT_EQ(plan.OperationsSeen(), 3u);
    }
    {
        // The given code comes back whatever the kind of operation: reading, committing and
        // renaming all report the read fault.
        FaultPlan plan(1, kDosReadFault, FaultMode::FromThenOn);
        char c;
        std::size_t got;
        EXPECT_EQ(f.ReadAt(0, &c, 1, &got), kDosReadFault);
        EXPECT_EQ(f.Commit(), kDosReadFault);
        EXPECT_EQ(RenameFile(dir / "f", dir / "g"), kDosReadFault);
    }
    EXPECT_EQ(f.Commit(), kDosOk);  // disarmed with the plan
    EXPECT_EQ(f.Close(), kDosOk);
    // The refused "b" left no bytes and did not move the position, so "c" follows "a". The name is
    // still "f" because the rename failed as well.
    EXPECT_EQ(dir.ReadFile("f"), "ac");
}

// A short write puts half its bytes in the file, then fails as a full disk does.
TEST(FaultSeam, AWriteCanFailShort) {
    TempDir dir;
    File f;
    ASSERT_EQ(f.Create(dir / "f"), kDosOk);
    {
        FaultPlan plan(1, kDosWriteFault, FaultMode::Once, FaultWrite::Short);
        EXPECT_EQ(f.Write("abcdefgh", 8), kDosWriteFault);
    }
    EXPECT_EQ(f.WriteAt(8, "z", 1), kDosOk);
    ASSERT_EQ(f.Close(), kDosOk);
    EXPECT_EQ(dir.ReadFile("f"), std::string("abcd\0\0\0\0z", 9));
}

// What a crash of the machine leaves: each file as it was at its last commit, newest
// write undone first, also in a file renamed since; a file never committed is empty.
TEST(FaultSeam, TheDurabilityJournalDiscardsWhatNoCommitCovers) {
    TempDir dir;
    TempDir elsewhere;
    const std::string journal = elsewhere / "journal";
    {
        DurabilityJournal armed(journal);
        ASSERT_TRUE(armed.Ok());
        File kept;
        ASSERT_EQ(kept.Create(dir / "kept"), kDosOk);
        ASSERT_EQ(kept.Write("committed", 9), kDosOk);
        ASSERT_EQ(kept.Commit(), kDosOk);
        ASSERT_EQ(kept.WriteAt(0, "OVER", 4), kDosOk);
        ASSERT_EQ(kept.Write(" and more", 9), kDosOk);
        ASSERT_EQ(kept.Truncate(3), kDosOk);
        File lost;
        ASSERT_EQ(lost.Create(dir / "lost.$$$"), kDosOk);
        ASSERT_EQ(lost.Write("never committed", 15), kDosOk);
        ASSERT_EQ(RenameFile(dir / "lost.$$$", dir / "lost"), kDosOk);
    }
    EXPECT_EQ(dir.ReadFile("kept"), "OVE");
    std::string failure;
    ASSERT_TRUE(DiscardUnsyncedWrites(journal, dir.Dir(), &failure)) << failure;
    EXPECT_EQ(dir.ReadFile("kept"), "committed");
    EXPECT_EQ(dir.ReadFile("lost"), "");
}

TEST(FaultSeam, ACrashPointEndsTheProcessBeforeItsOperation) {
    TempDir dir;
    EXPECT_EXIT(
        {
            CrashPoint stop(3);
            File f;
            (void)f.Create(dir / "f");
            (void)f.Write("a", 1);
            (void)f.Write("b", 1);  // not written
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(kCrashPointExit), "");
    EXPECT_EQ(dir.ReadFile("f"), "a");
}

}  // namespace
}  // namespace platform
