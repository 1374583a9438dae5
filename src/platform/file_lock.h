// FileLock: a write lock on a whole file for as long as the object holds it, never waiting.
// It is a POSIX record lock (an open-file-description lock where the system has them, so
// that closing another descriptor of the same file in this program keeps it), which network
// file systems (NFS, SMB) carry to the other machines that share the folder. A second
// program, or a second copy of this one, here or on another machine, asking for the lock of
// the same file is refused (HeldElsewhere). A file that cannot be opened for writing, or a
// file system without locks, gives NotLocked: the caller goes on without one.
#pragma once

#include <string>

namespace platform {

class FileLock {
public:
    enum class Result { Taken, HeldElsewhere, NotLocked };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Gives up any lock held, then asks for the lock of path.
    Result Take(const std::string& path);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
