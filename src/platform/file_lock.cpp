/*
 * The open descriptor in fd_ stands for the lock: a move hands it over and closing it ends the
 * lock.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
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

FileLock::Result FileLock::Take(const std::string& path) {
    // Released first, since flock would refuse a second descriptor on the same file even within
    // this process; a failed Take therefore leaves no lock held.
    Release();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result::NotLocked;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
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
