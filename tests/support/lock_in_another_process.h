// A data file's lock held by another process, as a second copy of the program on this or
// another machine holds it: the child takes the FileLock and keeps it until End (or
// destruction) lets it go and waits for it to exit.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/file_lock.h"

namespace testing_support {

class LockInAnotherProcess {
public:
    explicit LockInAnotherProcess(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);  // the parent's closing it is the word to let go
            platform::FileLock lock;
            const char taken = lock.Take(path) == platform::FileLock::Result::Taken ? 'y' : 'n';
            char ignored = 0;
            const bool told = ::write(ready[1], &taken, 1) == 1 && ::read(release[0], &ignored, 1) >= 0;
            ::_exit(told ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char taken = 0;
        taken_ = pid_ > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
    }
    ~LockInAnotherProcess() { End(); }
    LockInAnotherProcess(const LockInAnotherProcess&) = delete;
    LockInAnotherProcess& operator=(const LockInAnotherProcess&) = delete;

    bool Taken() const { return taken_; }
    void End() {
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool taken_ = false;
};

}  // namespace testing_support
