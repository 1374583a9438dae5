#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

namespace {

// A write lock on the whole file: an open-file-description lock, else (a system without
// them) a classic record lock of the process.
int LockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end, however long the file grows
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
    if (errno != EINVAL) return -1;
    whole.l_pid = 0;
    return ::fcntl(fd, F_SETLK, &whole);
}

}  // namespace

FileLock::Result FileLock::Take(const std::string& path) {
    Release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // a write lock needs a descriptor that may write
    if (fd < 0) return Result::NotLocked;
    if (LockWholeFile(fd) != 0) {
        const bool held = errno == EAGAIN || errno == EACCES;
        ::close(fd);
        return held ? Result::HeldElsewhere : Result::NotLocked;
    }
    fd_ = fd;
    return Result::Taken;
}

void FileLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor gives the lock up
    fd_ = -1;
}

}  // namespace platform
