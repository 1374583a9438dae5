/*
 * Drives a program through steps and times them, using the operations a concrete terminal
 * supplies. Start, Timed and Quit act, wait for the screen or the exit they expect, and return the
 * seconds between. A step that misses its end goes to Fail, which prints the screen and ends the
 * process.
 */
#include "bench/app/terminal/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/app/terminal/pty_terminal.h"
#include "bench/app/terminal/tmux_terminal.h"

namespace bench_terminal {

void Terminal::WaitUntil(const ScreenTest& done) {
    if (!Reached(done, kStepTimeout)) Fail("the program's screen did not show the step's end");
}

void Terminal::WaitFor(const std::string& text) {
    // Capturing by reference is enough, as the wait is over before WaitFor returns.
    WaitUntil([&text](const std::string& screen) { return screen.find(text) != std::string::npos; });
}

double Terminal::Timed(const std::string& keys, const ScreenTest& done) {
    const auto start = Clock::now();
    Keys(keys);
    WaitUntil(done);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Terminal::Start(const std::string& program, const std::vector<std::string>& args, const ScreenTest& done) {
    PrepareStart(program, args);
    // The clock starts after PrepareStart, so ending an earlier program is not counted.
    const auto start = Clock::now();
    Launch();
    WaitUntil(done);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Terminal::Quit(const std::string& keys) {
    const auto start = Clock::now();
    Keys(keys);
    const int code = WaitForExit();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A nonzero exit code voids the measurement, even if the program ended in time.
    if (code != 0) Fail("the program ended with exit code " + std::to_string(code));
    return seconds;
}

void Terminal::Fail(const std::string& what) {
    std::fprintf(stderr, "benchmark terminal: %s; the screen:\n%s", what.c_str(), Screen().c_str());
    std::exit(1);
}

std::unique_ptr<Terminal> MakeTerminal(const std::filesystem::path& dir, int width, int height) {
    const char* harness = std::getenv("BENCH_HARNESS");
    if (harness && std::string_view(harness) == "tmux") return std::make_unique<TmuxTerminal>(dir, width, height);
    // An unset or empty variable selects pty; an unknown name ends the process.
    if (harness && *harness && std::string_view(harness) != "pty") {
        std::fprintf(stderr, "BENCH_HARNESS is pty (the default) or tmux, not %s\n", harness);
        std::exit(1);
    }
    return std::make_unique<PtyTerminal>(dir, width, height);
}

}  // namespace bench_terminal
