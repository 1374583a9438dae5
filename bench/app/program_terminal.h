// The real program in a terminal for the end-to-end benchmarks: a shell in a tmux session
// of the benchmark's own server (its own socket, ended with the process), keys sent to it and
// its screen polled every few milliseconds until a step's end shows, so a figure carries that
// much resolution; and the helpers around it (a `cat` of a file as the reference, a figure
// from /proc/<pid>/status, the run over the table sizes).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/bench_support.h"
#include "store/table/layer_state.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace program_bench {

namespace fs = std::filesystem;
using benchgen::Check;
using Clock = std::chrono::steady_clock;

inline constexpr auto kPoll = std::chrono::milliseconds(3);
inline constexpr auto kTimeout = std::chrono::seconds(300);

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Removes the benchmark's data file BENCH.DBF in dir with its index and history file.
inline void RemoveBenchDataFile(const fs::path& dir) {
    for (const char* ext : {".DBF", ".IND", ".HST"}) fs::remove(dir / (std::string("BENCH") + ext));
}

// The standard output of a shell command; *ok tells whether it exited with 0.
inline std::string Output(const std::string& command, bool* ok = nullptr) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    Check(pipe != nullptr, "popen");
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
    const int status = ::pclose(pipe);
    if (ok) *ok = status == 0;
    return out;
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

// A shell in a tmux session of its own server, in which the program is started.
class Terminal {
public:
    explicit Terminal(const fs::path& dir, int width = 80, int height = 25) : socket_(Socket()), dir_(dir) {
        Run("-f /dev/null new-session -d -s bench -x " + std::to_string(width) + " -y " + std::to_string(height) +
            " -c " + Quote(dir.string()) + " sh");
    }
    ~Terminal() { Run("kill-server"); }

    // The server's socket name; a failed step exits the process, which then still ends the
    // server and the program in it. The handler makes the name anew: it runs after the
    // static string is gone.
    static std::string Name() { return "orva-bench-" + std::to_string(::getpid()); }
    static const std::string& Socket() {
        static const std::string socket = [] {
            std::atexit([] { Output("tmux -L " + Name() + " kill-server 2>/dev/null"); });
            return Name();
        }();
        return socket;
    }

    void Run(const std::string& args) { Output("tmux -L " + socket_ + " " + args + " 2>/dev/null"); }
    std::string Screen() {
        bool ok = false;
        std::string screen = Output("tmux -L " + socket_ + " capture-pane -p -t bench", &ok);
        Check(ok, "tmux capture-pane");
        return screen;
    }
    void Keys(const std::string& keys) { Run("send-keys -t bench " + keys); }
    void Type(const std::string& text) { Run("send-keys -t bench -l " + Quote(text)); }

    // Seconds from sending keys until the screen passes the test.
    double Timed(const std::string& keys, const std::function<bool(const std::string&)>& done) {
        const auto start = Clock::now();
        Keys(keys);
        WaitUntil(done);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void WaitUntil(const std::function<bool(const std::string&)>& done) {
        const auto start = Clock::now();
        while (!done(Screen())) {
            Check(Clock::now() - start < kTimeout, "the program's screen did not show the step's end");
            std::this_thread::sleep_for(kPoll);
        }
    }
    void WaitFor(const std::string& text) {
        WaitUntil([&text](const std::string& s) { return s.find(text) != std::string::npos; });
    }

    // Types the command line that starts the program through run.sh (which writes its pid
    // to a file) and then prints a marker with its exit code; Enter is the caller's.
    void TypeStartLine(const std::string& program, const std::string& args, int run) {
        std::ofstream(dir_ / "run.sh") << "echo $$ > pid\nexec " << Quote(program) << " \"$@\"\n";
        Type("sh run.sh " + args + "; echo EXIT-" + std::to_string(run) + "=$?");
    }
    int Pid() {
        std::ifstream in(dir_ / "pid");
        int pid = 0;
        in >> pid;
        return pid;
    }

private:
    std::string socket_;
    fs::path dir_;
};

inline auto Shows(const std::string& text) {
    return [text](const std::string& s) { return s.find(text) != std::string::npos; };
}
inline auto Hides(const std::string& text) {
    return [text](const std::string& s) { return s.find(text) == std::string::npos; };
}

// Runs the benchmark once for each size, in a folder of its own under a scratch folder,
// with the table layer's error halting off and a tmux server of its own even when started
// from inside tmux.
inline int RunForSizes(const std::vector<std::uint64_t>& sizes,
                       const std::function<void(std::uint64_t n, const fs::path& dir)>& run) {
    unsetenv("TMUX");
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
