// PtyTerminal: the program itself on a pseudo-terminal of this process (no shell), with this
// process's environment but TERM=xterm-256color and no TMUX, started in the terminal's
// folder. Its output is read only while a step waits (poll(2) on the master, no fixed
// sleeps) into a ScreenModel, the step's test checked after every chunk read; the model's
// answers to the program's queries are written back at once. The program's end is the
// master's end of output and its exit code comes from waitpid. Output the model does not
// know ends the process with the sequence named. The destructor hangs up a program still
// running (which then quits) and waits for it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/app/terminal/screen_model.h"
#include "bench/app/terminal/terminal.h"

namespace bench_terminal {

class PtyTerminal : public Terminal {
public:
    PtyTerminal(const std::filesystem::path& dir, int width, int height);
    ~PtyTerminal() override;
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    void Keys(const std::string& keys) override;
    void Type(const std::string& text) override;
    std::string Screen() override;
    bool Reached(const ScreenTest& done, std::chrono::milliseconds within) override;
    int Pid() override { return pid_; }
    const char* OwnStep() const override { return "screen check"; }

protected:
    void PrepareStart(const std::string& program, const std::vector<std::string>& args) override;
    void Launch() override;
    int WaitForExit() override;

private:
    // Reads one chunk if the program writes one within the time; false when none came.
    bool ReadChunk(int timeoutMs);
    void Write(const std::string& bytes);
    void EndProgram();

    std::filesystem::path dir_;
    int width_;
    int height_;
    ScreenModel model_;
    std::vector<std::string> argv_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = true;  // the program's output has ended (or it never started)
    bool broken_ = false;
};

}  // namespace bench_terminal
