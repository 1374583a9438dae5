// The helpers around the real program in a terminal for the end-to-end benchmarks: the
// terminal itself (bench/app/terminal/terminal.h: a pseudo-terminal with a screen model, or
// tmux with BENCH_HARNESS=tmux), a `cat` of a file as the reference, a figure from
// /proc/<pid>/status, screen tests, the run over the table sizes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/app/terminal/terminal.h"
#include "bench/common/bench_support.h"
#include "store/table/layer_state.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace program_bench {

namespace fs = std::filesystem;
using bench_terminal::Clock;
using bench_terminal::MakeTerminal;
using bench_terminal::Terminal;
using benchgen::Check;

// Removes the benchmark's data file BENCH.DBF in dir with its index and history file.
inline void RemoveBenchDataFile(const fs::path& dir) {
    for (const char* ext : {".DBF", ".IND", ".HST"}) fs::remove(dir / (std::string("BENCH") + ext));
}

// `cat path > /dev/null`, the reference every step is compared with.
inline void Cat(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string cat = "cat";
    std::vector<char*> argv = {cat.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    Check(posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) == 0, "spawn cat");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "cat");
}

// One kB figure (VmHWM, VmRSS) from /proc/<pid>/status.
inline long StatusKb(int pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

inline auto Shows(const std::string& text) {
    return [text](const std::string& s) { return s.find(text) != std::string::npos; };
}
inline auto Hides(const std::string& text) {
    return [text](const std::string& s) { return s.find(text) == std::string::npos; };
}

// Runs the benchmark once for each size, in a folder of its own under a scratch folder,
// with the table layer's error halting off.
inline int RunForSizes(const std::vector<std::uint64_t>& sizes,
                       const std::function<void(std::uint64_t n, const fs::path& dir)>& run) {
    store::table::SetErrorHalt(false);
    const testing_support::TempDir scratch;
    for (std::uint64_t n : sizes) {
        const fs::path dir = fs::path(scratch.Dir()) / std::to_string(n);
        fs::create_directories(dir);
        run(n, dir);
    }
    return 0;
}

}  // namespace program_bench
