// Runs a shell command and gives what it wrote on standard output (tests that talk to the
// independent readers of the interoperability tests).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace testing_support {

inline std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe) return out;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) out.append(chunk, n);
    return out;
}

}  // namespace testing_support
