#include "app/fatal_handler.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/drivers/terminal_driver.h"

namespace app {
namespace {

constexpr const char* kYellowOnBlack = "\x1b[0;1;33;40m";
constexpr const char* kNormal = "\x1b[0m";

std::string MoveTo(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

// Waits for one key on the terminal and swallows the rest of what it sent (an arrow or
// function key sends several bytes). Keys typed before the report are discarded.
void WaitForOneKey() {
    const int fd = STDIN_FILENO;
    termios saved{};
    const bool tty = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &raw);
        ::tcflush(fd, TCIFLUSH);
    }
    char byte;
    if (::read(fd, &byte, 1) == 1 && tty) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 50) > 0 && ::read(fd, &byte, 1) == 1) {
        }
    }
    if (tty) ::tcsetattr(fd, TCSANOW, &saved);
}

void ShowFatalReport(store::table::TableCode code, std::string message) {
    RestoreTerminal();
    const std::string text = FatalReportScreenText(store::table::ComposeFatalReport(code, message));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    WaitForOneKey();
    std::exit(store::table::FatalExitCode(code));
}

}  // namespace

std::string FatalReportScreenText(const store::table::FatalReport& report) {
    std::vector<std::string> rows = report.lines;
    rows.push_back(report.prompt);
    rows.push_back(report.rule);
    std::string out = "\a\n";
    out += kYellowOnBlack;
    for (int row = 1; row <= report.windowRows; ++row) {
        out += MoveTo(row) + "\x1b[2K";
        if (static_cast<std::size_t>(row - 1) < rows.size()) out += rows[static_cast<std::size_t>(row - 1)];
    }
    out += kNormal + MoveTo(report.windowRows + 1);
    return out;
}

void InstallFatalHandler() { store::table::SetFatalHandler(ShowFatalReport); }

}  // namespace app
