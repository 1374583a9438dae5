// FileLock: an advisory lock on a file for as long as the object holds it (flock,
// exclusive, never waiting). A second program, or a second copy of this one, asking for
// the lock of the same file is refused (HeldElsewhere). A file that cannot be opened to
// take a lock gives NotLocked: the caller goes on without one, as before locks existed.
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
