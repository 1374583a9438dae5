// TmuxTerminal: a shell in a tmux session (named bench) of a server of its own, its socket
// named after this process and the server ended with the process even when a step fails
// (the TMUX of a caller inside tmux is left out). The program starts from a typed command
// line through run.sh, which writes its pid to a file; the shell then prints a marker with
// its exit code. Every look at the screen is a `tmux capture-pane`, every key a
// `tmux send-keys`, and a wait looks every 3 ms: each step carries about that much.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/app/terminal/terminal.h"

namespace bench_terminal {

class TmuxTerminal : public Terminal {
public:
    TmuxTerminal(const std::filesystem::path& dir, int width, int height);
    ~TmuxTerminal() override;
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    void Keys(const std::string& keys) override;
    void Type(const std::string& text) override;
    std::string Screen() override;
    bool Reached(const ScreenTest& done, std::chrono::milliseconds within) override;
    int Pid() override;
    const char* OwnStep() const override { return "key + capture"; }

protected:
    void PrepareStart(const std::string& program, const std::vector<std::string>& args) override;
    void Launch() override;
    int WaitForExit() override;

private:
    void Run(const std::string& args);

    std::string socket_;
    std::filesystem::path dir_;
    int run_ = 0;
};

}  // namespace bench_terminal
