// A scratch file of one fuzzer process: the given name in a fresh temporary directory
// (testing_support::TempDir), removed with the directory when the process ends.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace fuzzing {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) : path_(dir_ / name) {}

    const std::string& Path() const { return path_; }

private:
    testing_support::TempDir dir_;
    std::string path_;
};

}  // namespace fuzzing
