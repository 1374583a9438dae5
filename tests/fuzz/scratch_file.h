// A scratch file of one fuzzer process: a fresh name in /tmp, removed when the process ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzzing {

class ScratchFile {
public:
    // The name is /tmp/<stem>-XXXXXX<suffix>, the X's made unique.
    ScratchFile(const std::string& stem, const std::string& suffix) {
        std::string pattern = "/tmp/" + stem + "-XXXXXX" + suffix;
        const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd < 0) std::abort();
        ::close(fd);
        path_ = pattern;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace fuzzing
