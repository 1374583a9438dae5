/*
 * Works a shell inside tmux by running one tmux client command per action and reading the pane
 * back as plain text. A program run passes through three steps in order: PrepareStart writes
 * run.sh and types the command line, Launch presses Enter, and WaitForExit looks for the exit
 * marker. The counter run_ links the first step to the last, so both must build the marker the
 * same way.
 */
#include "bench/app/terminal/tmux_terminal.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace bench_terminal {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(3);

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The standard output of a shell command; *ok tells whether it exited with 0.
std::string Output(const std::string& command, bool* ok = nullptr) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        std::perror("popen");
        std::exit(1);
    }
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
    // pclose waits for the command to end, so each tmux command is finished before the next one
    // starts.
    const int status = ::pclose(pipe);
    if (ok) *ok = status == 0;
    return out;
}

std::string ServerName() { return "orva-bench-" + std::to_string(::getpid()); }

// The server's socket name; the exit handler ends the server of a process that fails a step
// (exit does not run the terminal's destructor). It makes the name anew: it runs after the
// static string is gone.
const std::string& Socket() {
    static const std::string socket = [] {
        std::atexit([] { Output("tmux -L " + ServerName() + " kill-server 2>/dev/null"); });
        return ServerName();
    }();
    return socket;
}

}  // namespace

TmuxTerminal::TmuxTerminal(const std::filesystem::path& dir, int width, int height) : socket_(Socket()), dir_(dir) {
    ::unsetenv("TMUX");
    // The empty configuration keeps the user's own tmux settings out, and -d lets the session
    // start without a terminal to attach to. Run drops the exit status, so a session that did not
    // start first shows when Screen fails.
    Run("-f /dev/null new-session -d -s bench -x " + std::to_string(width) + " -y " + std::to_string(height) + " -c " +
        Quote(dir.string()) + " sh");
}

// The exit handler later repeats this, and its error output is discarded.
TmuxTerminal::~TmuxTerminal() { Run("kill-server"); }

void TmuxTerminal::Run(const std::string& args) { Output("tmux -L " + socket_ + " " + args + " 2>/dev/null"); }

std::string TmuxTerminal::Screen() {
    bool ok = false;
    std::string screen = Output("tmux -L " + socket_ + " capture-pane -p -t bench", &ok);
    if (!ok) {
        std::fprintf(stderr, "benchmark terminal: tmux capture-pane failed\n");
        std::exit(1);
    }
    return screen;
}

// The keys go unquoted so that the shell splits them: "M-e s" reaches tmux as two keys.
void TmuxTerminal::Keys(const std::string& keys) { Run("send-keys -t bench " + keys); }
// With -l tmux takes the text literally, so "Enter" is typed as five letters.
void TmuxTerminal::Type(const std::string& text) { Run("send-keys -t bench -l " + Quote(text)); }

bool TmuxTerminal::Reached(const ScreenTest& done, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    // The screen is tested before the deadline, so even a wait of zero gets one look.
    while (!done(Screen())) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

void TmuxTerminal::PrepareStart(const std::string& program, const std::vector<std::string>& args) {
    // exec keeps the process id of the shell, so the number that $$ wrote is the program's own.
    // The temporary stream closes at the end of this statement, before the command line is typed.
    std::ofstream(dir_ / "run.sh") << "echo $$ > pid\nexec " << Quote(program) << " \"$@\"\n";
    std::string line = "sh run.sh";
    for (const std::string& arg : args) line += " " + Quote(arg);
    // A new number for each run keeps an older marker from matching: the second run waits for
    // EXIT-2= while EXIT-1=0 may still be on the screen.
    Type(line + "; echo EXIT-" + std::to_string(++run_) + "=$?");
}

void TmuxTerminal::Launch() { Keys("Enter"); }

// The marker with a digit after it: the typed command line shows the marker with "$?".
int TmuxTerminal::WaitForExit() {
    const std::string marker = "EXIT-" + std::to_string(run_) + "=";
    int code = -1;
    WaitUntil([&](const std::string& screen) {
        for (std::size_t at = screen.find(marker); at != std::string::npos; at = screen.find(marker, at + 1)) {
            const char* digits = screen.c_str() + at + marker.size();
            if (std::isdigit(static_cast<unsigned char>(*digits))) {
                // atoi stops at the end of the row, so "EXIT-2=139" gives 139.
                code = std::atoi(digits);
                return true;
            }
        }
        return false;
    });
    return code;
}

int TmuxTerminal::Pid() {
    std::ifstream in(dir_ / "pid");
    int pid = 0;
    in >> pid;
    return pid;
}

}  // namespace bench_terminal
