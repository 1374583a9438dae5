/*
 * Wraps a file descriptor in a class that reports failures as DOS codes, and builds whole-file,
 * rename and temporary-folder operations on top. Operations that go through the fault seam ask it
 * first, then check the descriptor and the right to write, and only then call the system. Reads
 * and writes share one transfer loop; changes are noted in the durability journal beforehand and
 * commits afterwards. Paths are passed through DiskSpelling before they reach the system. New
 * contents are written to a separate file, which a rename then puts in place.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "platform/fault.h"
#include "platform/paths.h"

namespace platform {

// An error on closing is lost here; a caller that needs to know calls Close first.
File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writable_(other.writable_), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        writable_ = other.writable_;
        path_ = std::move(other.path_);
    }
    return *this;
}

DosCode File::Open(const std::string& path, OpenMode mode) {
    // The check comes before the old file is given up, so an injected failure leaves the object as
    // it was.
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ >= 0) (void)Close();  // reopening: the file held before is given up either way
    // Without O_NONBLOCK opening a FIFO waits for a writer; a regular file ignores it.
    int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    if (mode == OpenMode::ReadWriteNotLink) flags |= O_NOFOLLOW;
    int fd = ::open(DiskSpelling(path).c_str(), flags);
    // With O_NOFOLLOW a symbolic link at the end of the path gives ELOOP, which is reported as
    // denied access.
    if (fd < 0) return errno == ELOOP ? kDosAccessDenied : DosCodeFromErrno(errno, FileOpKind::Open);
    struct stat st {};
    // Opening for reading also succeeds on directories and devices, so the type is checked on the
    // descriptor itself. The non-blocking flag has done its work by then and is taken off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return kDosAccessDenied;
    }
    // The members are set only after all checks, so a failed open leaves the object closed.
    fd_ = fd;
    writable_ = mode != OpenMode::Read;
    path_ = path;
    return kDosOk;
}

// Falls back to reading only when access was denied; other errors go back unchanged. After the
// fallback writable_ is false and writes are refused. The second try counts as another operation
// in the fault seam.
DosCode File::OpenForUpdate(const std::string& path) {
    const DosCode rc = Open(path, OpenMode::ReadWrite);
    return rc == kDosAccessDenied ? Open(path, OpenMode::Read) : rc;
}

DosCode File::Create(const std::string& path) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ >= 0) (void)Close();  // reopening: the file held before is given up either way
    const std::string disk = DiskSpelling(path);
    // A few rounds: an entry that appears again between the unlink and the open is
    // unlinked again; one that keeps coming back is given up on.
    for (int round = 0; round < 3; ++round) {
        // O_EXCL makes a new file instead of truncating what is there. An old entry is unlinked,
        // so the target of a symbolic link, or a file that has other hard links, keeps its
        // contents.
        const int fd = ::open(disk.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            writable_ = true;
            path_ = path;
            return kDosOk;
        }
        if (errno != EEXIST) return DosCodeFromErrno(errno, FileOpKind::Open);
        struct stat st {};
        // lstat looks at the entry itself: a real directory is refused, while a link to a
        // directory is unlinked like a file.
        if (::lstat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kDosAccessDenied;
        // ENOENT means the entry has gone in the meantime, which is just what the next round
        // needs.
        if (::unlink(disk.c_str()) != 0 && errno != ENOENT) return DosCodeFromErrno(errno, FileOpKind::Open);
    }
    return kDosAccessDenied;
}

// Makes one attempt and removes nothing: an existing entry, even a dangling link, is an error.
DosCode File::CreateNew(const std::string& path) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ >= 0) (void)Close();  // reopening: the file held before is given up either way
    int fd = ::open(DiskSpelling(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return DosCodeFromErrno(errno, FileOpKind::Open);
    fd_ = fd;
    writable_ = true;
    path_ = path;
    return kDosOk;
}

DosCode File::CreateWorkFile(const std::string& dir, std::string_view stem) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ >= 0) (void)Close();
    const std::string folder = dir.empty() ? "." : DiskSpelling(dir);
    // O_TMPFILE gives a file without a name, which disappears when its descriptor is closed, even
    // if the process is killed.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Without unnamed files (EOPNOTSUPP, EISDIR on older kernels): a name no one else has.
    for (int attempt = 0; fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && attempt < 100;
         ++attempt) {
        // A fresh random number is drawn on each attempt, so a name already taken (EEXIST) leads
        // to another try; errors outside the three in the condition end the loop.
        const std::string name = (folder + "/").append(stem) + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(std::random_device{}() % 1000000);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) (void)::unlink(name.c_str());  // the descriptor keeps the file until it is closed
    }
    if (fd < 0) return DosCodeFromErrno(errno, FileOpKind::Open);
    (void)::fchmod(fd, 0600);  // through the descriptor: no name that someone could swap is followed
    fd_ = fd;
    writable_ = true;
    // The file has no name to remember.
    path_.clear();
    return kDosOk;
}

namespace {

// Moves n bytes with `io(offset-from-start, pointer, count)` (a read or write call that
// may transfer less than asked), retrying after signals. Reads stop early at the end of
// the file; a write that makes no progress is a write fault.
template <typename Io>
DosCode TransferAll(Io io, char* p, std::size_t n, std::size_t* done, FileOpKind kind) {
    *done = 0;
    // A count of zero makes no system call and succeeds.
    while (*done < n) {
        ssize_t r = io(*done, p + *done, n - *done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return DosCodeFromErrno(errno, kind);
        }
        // Reaching the end of the file is a success with fewer bytes: asking for 100 from a file
        // of 30 gives kDosOk with *done at 30. Callers that need it all must compare the counts.
        if (r == 0) return kind == FileOpKind::Write ? kDosWriteFault : kDosOk;
        *done += static_cast<std::size_t>(r);
    }
    return kDosOk;
}

}  // namespace

DosCode File::Read(void* buf, std::size_t n, std::size_t* got) {
    *got = 0;
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    // The offset goes unused because read advances the descriptor's position itself, the one that
    // Write and Seek also work on.
    auto io = [this](std::size_t, char* p, std::size_t k) { return ::read(fd_, p, k); };
    return TransferAll(io, static_cast<char*>(buf), n, got, FileOpKind::Read);
}

DosCode File::ReadAt(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) {
    *got = 0;
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    return ReadAtWithoutSeam(fd_, offset, buf, n, got);
}

DosCode ReadAtWithoutSeam(int fd, std::int64_t offset, void* buf, std::size_t n, std::size_t* got) {
    // Each round adds what is already done to the offset, since pread does not move the
    // descriptor's position.
    auto io = [fd, offset](std::size_t at, char* p, std::size_t k) {
        return ::pread(fd, p, k, offset + static_cast<std::int64_t>(at));
    };
    return TransferAll(io, static_cast<char*>(buf), n, got, FileOpKind::Read);
}

// An offset of -1 stands for the current position, which the write then advances; WriteAt leaves
// that position alone.
DosCode File::Write(const void* buf, std::size_t n) { return WriteFrom(-1, buf, n); }
DosCode File::WriteAt(std::int64_t offset, const void* buf, std::size_t n) { return WriteFrom(offset, buf, n); }

DosCode File::WriteFrom(std::int64_t offset, const void* buf, std::size_t n) {
    std::size_t allowed = n;
    const DosCode fault = CheckWriteOp(n, &allowed);
    // A fault that allows no bytes ends here. A short one goes on, writes its part and is reported
    // at the end.
    if (fault != kDosOk && allowed == 0) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    if (!writable_) return kDosAccessDenied;
    // Has to come before the transfer, because it reads the bytes about to be overwritten. It gets
    // the allowed count, not n.
    NoteWrite(fd_, offset, allowed);
    auto io = [this, offset](std::size_t at, char* p, std::size_t k) {
        return offset < 0 ? ::write(fd_, p, k) : ::pwrite(fd_, p, k, offset + static_cast<std::int64_t>(at));
    };
    std::size_t done = 0;
    // The cast only suits the loop shared with reading; write and pwrite do not change the buffer.
    const DosCode rc =
        TransferAll(io, const_cast<char*>(static_cast<const char*>(buf)), allowed, &done, FileOpKind::Write);
    return rc != kDosOk ? rc : fault;  // a short write fails after its part
}

DosCode File::Seek(std::int64_t offset) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    if (::lseek(fd_, offset, SEEK_SET) < 0) return DosCodeFromErrno(errno, FileOpKind::Read);
    return kDosOk;
}

DosCode File::Truncate(std::int64_t size) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    if (!writable_) return kDosAccessDenied;
    // Before the call, while the bytes to be cut off can still be read.
    NoteTruncate(fd_, size);
    if (::ftruncate(fd_, size) != 0) return DosCodeFromErrno(errno, FileOpKind::Write);
    return kDosOk;
}

DosCode File::Commit() {
    if (DosCode fault = CheckFileOp()) return fault;
    if (fd_ < 0) return kDosInvalidHandle;
    // EINVAL means that the file does not support syncing, which counts as success here.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return DosCodeFromErrno(errno, FileOpKind::Write);
    NoteCommitted(fd_);  // for the fault seam's durability journal: what came before is on the disk
    return kDosOk;
}

DosCode File::TakeModeOf(const std::string& original) {
    struct stat st {};
    if (::stat(DiskSpelling(original).c_str(), &st) != 0) return DosCodeFromErrno(errno, FileOpKind::Open);
    if (fd_ < 0) return kDosInvalidHandle;
    // The mask keeps the permission bits with set-user, set-group and sticky, and drops the file
    // type. Unlike the mode given at creation, this one is not reduced by the umask.
    if (::fchmod(fd_, st.st_mode & 07777) != 0) return DosCodeFromErrno(errno, FileOpKind::Write);
    return kDosOk;
}

DosCode File::TakeTimesOf(const std::string& original) {
    struct stat st {};
    if (::stat(DiskSpelling(original).c_str(), &st) != 0) return DosCodeFromErrno(errno, FileOpKind::Open);
    if (fd_ < 0) return kDosInvalidHandle;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Call this after the last write, since a later write would set the modification time anew.
    if (::futimens(fd_, times) != 0) return DosCodeFromErrno(errno, FileOpKind::Write);
    return kDosOk;
}

// Compares device and inode, so two different paths or hard links to one file count as the same.
// If either side is closed the answer is false.
bool File::SameFileAs(const File& other) const {
    struct stat mine {};
    struct stat theirs {};
    return fd_ >= 0 && other.fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::fstat(other.fd_, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

// Starts writing changed pages out for the whole file without waiting for them. It promises
// nothing about what is on the disk; that takes Commit.
void File::StartWriteBack() {
    if (fd_ >= 0) (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: its result changes nothing
}

DosCode File::Close() {
    if (fd_ < 0) return kDosOk;
    // The member is cleared before the call, so close is not repeated after an error: Linux has
    // released the number by then, and another file may already be using it.
    const int fd = std::exchange(fd_, -1);
    path_.clear();
    if (::close(fd) != 0 && errno != EINTR) return DosCodeFromErrno(errno, FileOpKind::Write);
    return kDosOk;
}

DosCode File::Size(std::int64_t* size) const {
    *size = 0;
    if (fd_ < 0) return kDosInvalidHandle;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return DosCodeFromErrno(errno, FileOpKind::Read);
    *size = st.st_size;
    return kDosOk;
}

TemporaryFolder::~TemporaryFolder() { Remove(); }

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept : dir_(std::exchange(other.dir_, {})) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    if (this != &other) {
        // The folder held so far is deleted before the other one is taken over.
        Remove();
        dir_ = std::exchange(other.dir_, {});
    }
    return *this;
}

DosCode TemporaryFolder::Create() {
    if (DosCode fault = CheckFileOp()) return fault;
    Remove();
    std::error_code error;
    const std::filesystem::path temporaries = std::filesystem::temp_directory_path(error);
    if (error) return DosCodeFromErrno(error.value(), FileOpKind::Open);
    // mkdtemp replaces the six X in place and makes the folder accessible to its owner only.
    std::string pattern = (temporaries / "orva-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return DosCodeFromErrno(errno, FileOpKind::Open);
    // The closing slash lets callers append a file name directly.
    dir_ = pattern + "/";
    return kDosOk;
}

void TemporaryFolder::Remove() {
    if (dir_.empty()) return;
    std::error_code ignored;  // best effort: what cannot be removed stays in the temporary directory
    // exchange empties dir_ first, so a second Remove, such as the destructor's, finds nothing to
    // do.
    std::filesystem::remove_all(std::exchange(dir_, {}), ignored);
}

bool CanCreateIn(const std::string& dir) {
    const std::string folder = dir.empty() ? "." : DiskSpelling(dir);
    struct stat st {};
    // Making an entry takes both write and search permission on the folder. AT_EACCESS tests the
    // effective user, as the later open will.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

DosCode RemoveFile(const std::string& path) {
    if (DosCode fault = CheckFileOp()) return fault;
    if (::unlink(DiskSpelling(path).c_str()) != 0) return DosCodeFromErrno(errno, FileOpKind::Open);
    return kDosOk;
}

DosCode RenameFile(const std::string& from, const std::string& to) {
    if (DosCode fault = CheckFileOp()) return fault;
    // An existing target is replaced in one step, so its name refers to either the old file or the
    // new one.
    if (std::rename(DiskSpelling(from).c_str(), DiskSpelling(to).c_str()) != 0) return DosCodeFromErrno(errno, FileOpKind::Write);
    return kDosOk;
}

// The name is appended to the full path, so LIST.TXT gives LIST.TXT.$$$ in the same folder, where
// a rename normally stays within one file system.
std::string BesidePath(const std::string& path) { return path + ".$$$"; }

DosCode RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (DosCode fault = CheckFileOp()) return fault;
    const std::string source = DiskSpelling(from);
    const std::string target = DiskSpelling(to);
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return kDosOk;
    // These two codes mean that the no-replace rename is not supported; others, such as an
    // existing target, are final.
    if (errno != EINVAL && errno != ENOSYS) return DosCodeFromErrno(errno, FileOpKind::Write);
    // A file system without the no-replace rename: a hard link is made only where no entry
    // is, and the old name then goes.
    if (::link(source.c_str(), target.c_str()) != 0) return DosCodeFromErrno(errno, FileOpKind::Write);
    (void)::unlink(source.c_str());  // the file is already under its new name
    return kDosOk;
}

DosCode RefuseReadOnly(const std::string& path) {
    struct stat st {};
    // A missing file is no obstacle, so it passes.
    if (!EntryExists(path, EntryKind::RegularFile) || ::stat(DiskSpelling(path).c_str(), &st) != 0) return kDosOk;
    // The bits are tested separately because a privileged user can open a file for writing even
    // when none of them is set.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return kDosAccessDenied;
    File probe;
    // The trial open catches other obstacles, such as lacking rights or a read-only file system.
    // It changes nothing, and the destructor closes the probe.
    return probe.Open(path, OpenMode::ReadWrite);
}

DosCode ReplaceWithBeside(const std::string& path) { return RenameFile(BesidePath(path), path); }

// The caller passes the result of writing the beside file. Only a success is renamed; after a
// failed write, or when path already exists, the beside file is removed and path stays as it was.
DosCode PlaceNewFile(const std::string& path, DosCode written) {
    const std::string beside = BesidePath(path);
    const DosCode rc = written != kDosOk ? written : RenameWithoutReplacing(beside, path);
    if (rc != kDosOk) (void)RemoveFile(beside);  // the failure before is the one to report
    return rc;
}

void RemoveStaleEntry(const std::string& path) {
    const std::string disk = DiskSpelling(path);
    struct stat st {};
    // lstat also finds a dangling link, which is then removed. Directories are left alone.
    if (::lstat(disk.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    (void)RemoveFile(path);  // best effort: a write that finds it still there replaces it
}

DosCode ReadWholeFile(const std::string& path, std::string* content) {
    content->clear();
    File file;
    if (DosCode rc = file.Open(path, OpenMode::Read)) return rc;
    std::int64_t size = 0;
    if (DosCode rc = file.Size(&size)) return rc;
    content->resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (DosCode rc = file.Read(content->data(), content->size(), &got)) return rc;
    // The file may have become shorter since its size was taken, so the text is cut to what was
    // really read.
    content->resize(got);
    return kDosOk;
}

// The old contents stay under path until the final rename, so a failure at an earlier step leaves
// them untouched. The temporary must lie on the same file system as path, or the rename fails.
DosCode WriteWholeFile(const std::string& path, std::string_view content, const std::string& temporary) {
    // The rename would replace a read-only file all the same: refuse as creating over it would.
    if (DosCode rc = RefuseReadOnly(path)) return rc;
    const bool replacing = EntryExists(path, EntryKind::RegularFile);
    // Also works while the temporary is still open, since unlinking needs only the name; the
    // descriptor closes when the function returns.
    const auto fail = [&temporary](DosCode code) {
        (void)RemoveFile(temporary);  // the write's own code is the one to report
        return code;
    };
    File file;
    if (DosCode rc = file.Create(temporary)) return fail(rc);
    if (DosCode rc = file.Write(content.data(), content.size())) return fail(rc);
    // Before the rename, so that a crash cannot leave the final name on contents that never
    // reached the disk.
    if (DosCode rc = file.Commit()) return fail(rc);
    if (replacing) {
        // The rename brings the temporary's own mode along, so the replaced file's mode is copied
        // over first.
        if (DosCode rc = file.TakeModeOf(path)) return fail(rc);
    }
    if (DosCode rc = file.Close()) return fail(rc);
    if (DosCode rc = RenameFile(temporary, path)) return fail(rc);
    return kDosOk;
}

}  // namespace platform
