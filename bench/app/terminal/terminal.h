// Terminal: the real program in a terminal of its own, driven by keys as a user drives it,
// for the end-to-end benchmarks and the harness's own tests. Two harnesses give it:
//   - PtyTerminal (pty_terminal.h): the program on a pseudo-terminal of this process, its
//     output read as it arrives into a ScreenModel, a step's test checked after every chunk;
//   - TmuxTerminal (tmux_terminal.h): a shell in a tmux session of a server of its own, its
//     screen captured every few milliseconds.
// MakeTerminal gives the pty one, or the tmux one when BENCH_HARNESS=tmux. Keys are named as
// tmux names them ("Enter", "M-e s", key_bytes.h). A step that does not reach its end within
// the time allowed ends the process with a message and the last screen.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_terminal {

using ScreenTest = std::function<bool(const std::string& screen)>;
using Clock = std::chrono::steady_clock;

inline constexpr auto kStepTimeout = std::chrono::seconds(300);

class Terminal {
public:
    virtual ~Terminal() = default;

    virtual void Keys(const std::string& keys) = 0;
    virtual void Type(const std::string& text) = 0;
    // The screen now, rows ended by '\n', trailing blanks gone.
    virtual std::string Screen() = 0;
    // Whether the screen passes the test within the time given (checked at once, then as the
    // screen changes).
    virtual bool Reached(const ScreenTest& done, std::chrono::milliseconds within) = 0;
    // The program's process id while it runs.
    virtual int Pid() = 0;
    // What the harness's own step (Timed with no key and a test that passes) does, in a few
    // words.
    virtual const char* OwnStep() const = 0;

    void WaitUntil(const ScreenTest& done);
    void WaitFor(const std::string& text);
    // Seconds from sending the keys until the screen passes the test.
    double Timed(const std::string& keys, const ScreenTest& done);
    // Seconds from starting the program (in the terminal's folder, with these arguments)
    // until the screen passes the test.
    double Start(const std::string& program, const std::vector<std::string>& args, const ScreenTest& done);
    // Seconds from sending the keys until the program has ended; an exit code other than 0
    // ends the process.
    double Quit(const std::string& keys);

protected:
    // Everything that comes before the start the user waits for (typing a command line).
    virtual void PrepareStart(const std::string& program, const std::vector<std::string>& args) = 0;
    virtual void Launch() = 0;
    // Waits until the program has ended; its exit code (128 + the signal that ended it).
    virtual int WaitForExit() = 0;
    [[noreturn]] void Fail(const std::string& what);
};

std::unique_ptr<Terminal> MakeTerminal(const std::filesystem::path& dir, int width = 80, int height = 25);

}  // namespace bench_terminal
