/*
 * Runs a program on a pseudo-terminal and keeps a screen model up to date with its output.
 * PrepareStart ends the previous run and builds the arguments, Launch forks, and keystrokes go out
 * through Write. What the program writes comes in through ReadChunk, which feeds the model and
 * sends its replies back, and which runs only from Screen, Reached and WaitForExit. master_, pid_
 * and ended_ describe the attached program; WaitForExit and EndProgram reset them.
 */
#include "bench/app/terminal/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "bench/app/terminal/key_bytes.h"

extern char** environ;

namespace bench_terminal {

namespace {

constexpr char kTerm[] = "xterm-256color";
constexpr auto kHangUpGrace = std::chrono::seconds(10);

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll returns at once. The cap keeps the value within an int;
    // the callers loop, so a longer wait simply polls again.
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

// This process's environment for the program: TERM set, the tmux variables left out.
std::vector<std::string> ProgramEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // The '=' belongs to the match, so TERMINFO is passed on. The inherited TERM is dropped so
        // that the one added below is the only entry.
        if (text.starts_with("TERM=") || text.starts_with("TMUX=") || text.starts_with("TMUX_PANE=")) continue;
        env.emplace_back(text);
    }
    env.push_back(std::string("TERM=") + kTerm);
    return env;
}

// The pointers lead into the strings of texts, which must outlive the result and stay unchanged.
// The closing null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

PtyTerminal::PtyTerminal(const std::filesystem::path& dir, int width, int height)
    : dir_(dir), width_(width), height_(height), model_(width, height) {}

PtyTerminal::~PtyTerminal() { EndProgram(); }

void PtyTerminal::PrepareStart(const std::string& program, const std::vector<std::string>& args) {
    EndProgram();
    model_ = ScreenModel(width_, height_);
    argv_ = {program};
    argv_.insert(argv_.end(), args.begin(), args.end());
}

void PtyTerminal::Launch() {
    // Everything the child needs is made before the fork: it only changes folder and execs.
    std::vector<std::string> env = ProgramEnvironment();
    std::vector<char*> envp = Pointers(env);
    std::vector<char*> argv = Pointers(argv_);
    const std::string dir = dir_.string();
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(height_);
    size.ws_col = static_cast<unsigned short>(width_);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) Fail(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        // execve searches no PATH, and a relative program path is resolved after the chdir, so
        // from dir_. It returns only on failure.
        if (::chdir(dir.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ended_ = false;
}

void PtyTerminal::Write(const std::string& bytes) {
    // One write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) Fail(std::string("writing to the program's terminal: ") + std::strerror(errno));
        done += static_cast<std::size_t>(put);
    }
}

void PtyTerminal::Keys(const std::string& keys) {
    std::string bytes;
    try {
        bytes = KeyBytes(keys);
    } catch (const std::invalid_argument& e) {
        // All names are translated before anything is written, so an unknown one ends the process
        // with none of the keys sent.
        Fail(e.what());
    }
    Write(bytes);
}

void PtyTerminal::Type(const std::string& text) { Write(text); }

// False stands for a timeout, an interrupted call and the end of output alike, so the waiting
// loops test ended_ as well.
bool PtyTerminal::ReadChunk(int timeoutMs) {
    if (ended_) return false;
    struct pollfd p {
        master_, POLLIN, 0
    };
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) return false;
    if (ready <= 0) return false;
    char chunk[65536];
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return false;
    if (got <= 0) {  // EIO: every end of the terminal on the program's side is closed
        ended_ = true;
        return false;
    }
    try {
        model_.Feed(std::string_view(chunk, static_cast<std::size_t>(got)));
    } catch (const ScreenModelError& e) {
        // Must be set before Fail: Fail asks for Screen, which would otherwise read on into the
        // model that has just thrown.
        broken_ = true;
        Fail(e.what());
    }
    const std::string replies = model_.TakeReplies();
    if (!replies.empty()) Write(replies);
    return true;
}

std::string PtyTerminal::Screen() {
    while (!broken_ && ReadChunk(0)) {
    }
    return model_.Text();
}

bool PtyTerminal::Reached(const ScreenTest& done, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    // Tested before any read, so a condition that already holds returns without waiting for
    // output.
    if (done(model_.Text())) return true;
    while (!ended_ && Clock::now() < deadline) {
        if (ReadChunk(MillisecondsLeft(deadline)) && done(model_.Text())) return true;
    }
    return done(Screen());
}

int PtyTerminal::WaitForExit() {
    const auto deadline = Clock::now() + kStepTimeout;
    // The output is read to its end before the wait, since a program blocked on a full terminal
    // could not exit.
    while (!ended_) {
        if (Clock::now() >= deadline) Fail("the program did not end");
        ReadChunk(MillisecondsLeft(deadline));
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(master_);
    master_ = -1;
    pid_ = -1;
    // A program ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL, 9,
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A program still running is hung up on (it quits as when its terminal goes away) and given
// a while to close its files; one that takes longer is killed.
void PtyTerminal::EndProgram() {
    // Closing the master is what hangs up on the program, so it has to come before the wait.
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    ended_ = true;
    if (pid_ <= 0) return;
    const auto deadline = Clock::now() + kHangUpGrace;
    int status = 0;
    // WNOHANG gives 0 while the program still runs; any other result ends the loop.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

}  // namespace bench_terminal
