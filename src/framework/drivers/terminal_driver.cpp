#include "framework/drivers/terminal_driver.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/keys.h"
#include "platform/codepage.h"

// curses last: it defines macros with common names.
#include <ncursesw/curses.h>

namespace {

constexpr char kModesOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr char kModesOff[] = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";

volatile sig_atomic_t gActive = 0;      // the terminal is in full-screen mode
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gQuit = 0;
volatile sig_atomic_t gResumed = 0;
struct termios gSavedTermios;
bool gHaveSavedTermios = false;
std::string gLeaveScreen;  // exit_ca_mode and cursor_normal, captured at start
std::string gEnterScreen;

void WriteAll(const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Async-signal-safe part of leaving full-screen mode.
void LeaveRaw() {
    WriteAll(kModesOff, sizeof kModesOff - 1);
    WriteAll(gLeaveScreen.data(), gLeaveScreen.size());
    if (gHaveSavedTermios) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void OnFatalSignal(int sig) {
    if (gActive) {
        gActive = 0;
        LeaveRaw();
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnQuitSignal(int sig) {
    if (gQuit) {
        // Asked twice: end now.
        if (gActive) {
            gActive = 0;
            LeaveRaw();
        }
        ::_exit(128 + sig);
    }
    gQuit = 1;
}

void OnResize(int) { gResized = 1; }

void OnStop(int) {
    const int saved = errno;
    if (gActive) LeaveRaw();
    ::signal(SIGTSTP, SIG_DFL);
    // The handler runs with SIGTSTP blocked: unblock it so the raise stops us now instead
    // of coming back into this handler once it returns.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    // Continued.
    ::signal(SIGTSTP, OnStop);
    if (gActive) {
        struct termios raw = gSavedTermios;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        WriteAll(gEnterScreen.data(), gEnterScreen.size());
        WriteAll(kModesOn, sizeof kModesOn - 1);
    }
    gResumed = 1;
    errno = saved;
}

void InstallSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnFatalSignal;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL}) ::sigaction(sig, &sa, nullptr);
    sa.sa_handler = OnQuitSignal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    sa.sa_handler = OnResize;
    sa.sa_flags = 0;
    ::sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = OnStop;
    ::sigaction(SIGTSTP, &sa, nullptr);
}

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string TermString(const char* cap) {
    char* s = tigetstr(const_cast<char*>(cap));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

// The keys terminfo names that our parser should know beyond the xterm set.
void AddTerminfoKeys(TInputParser& parser) {
    const struct {
        const char* cap;
        std::uint16_t code;
    } keys[] = {{"kf1", kbF1},   {"kf2", kbF2},   {"kf3", kbF3},     {"kf4", kbF4},   {"kf5", kbF5},
                {"kf6", kbF6},   {"kf7", kbF7},   {"kf8", kbF8},     {"kf9", kbF9},   {"kf10", kbF10},
                {"khome", kbHome}, {"kend", kbEnd}, {"kich1", kbIns}, {"kdch1", kbDel}, {"kpp", kbPgUp},
                {"knp", kbPgDn}, {"kcbt", kbShiftTab}};
    for (const auto& k : keys) {
        std::string seq = TermString(k.cap);
        // Cursor keys in application mode and SS3 forms the parser decodes itself.
        if (!seq.empty()) parser.AddKey(seq, k.code);
    }
}

// DOS colour number -> curses colour number.
constexpr short kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

SCREEN* gScreen = nullptr;

// The SGR sequence for a DOS attribute: ANSI colour numbers run red-green-blue where the DOS
// ones run blue-green-red.
std::string AnsiColor(std::uint8_t attr) {
    constexpr char kDosToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
    std::string sgr = "\x1b[0;";
    if (attr & 0x08) sgr += "1;";
    return sgr + '3' + kDosToAnsi[attr & 7] + ";4" + kDosToAnsi[(attr >> 4) & 7] + 'm';
}

std::string CursorToRow(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

}  // namespace

void RestoreTerminal() {
    if (!gActive) return;
    gActive = 0;
    WriteAll(kModesOff, sizeof kModesOff - 1);
    if (gScreen) endwin();
    // Let replies and mouse reports in flight arrive, then drop them.
    struct pollfd p {STDIN_FILENO, POLLIN, 0};
    char buf[256];
    for (int i = 0; i < 5 && ::poll(&p, 1, 10) > 0; ++i) {
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
    }
    if (gHaveSavedTermios) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

std::string ReportScreenText(const std::vector<std::string>& lines, int height, std::uint8_t attr) {
    std::string out = "\a\n" + AnsiColor(attr);
    for (int row = 1; row <= height; ++row) {
        out += CursorToRow(row) + "\x1b[2K";
        if (static_cast<std::size_t>(row - 1) < lines.size()) out += lines[static_cast<std::size_t>(row - 1)];
    }
    return out + "\x1b[0m" + CursorToRow(height + 1);
}

void WriteReportScreen(const std::vector<std::string>& lines, int height, std::uint8_t attr) {
    const std::string text = ReportScreenText(lines, height, attr);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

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

std::unique_ptr<TTerminalDriver> TTerminalDriver::Create() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
    std::setlocale(LC_ALL, "");
    gHaveSavedTermios = ::tcgetattr(STDIN_FILENO, &gSavedTermios) == 0;
    const char* term = std::getenv("TERM");
    gScreen = (term && *term) ? newterm(nullptr, stdout, stdin) : nullptr;
    for (const char* fallback : {"xterm-256color", "xterm", "vt100"}) {
        if (gScreen) break;
        ::setenv("TERM", fallback, 1);
        gScreen = newterm(nullptr, stdout, stdin);
    }
    if (!gScreen) return nullptr;
    std::unique_ptr<TTerminalDriver> d(new TTerminalDriver());
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        d->colors16_ = COLORS >= 16 && COLOR_PAIRS >= 257;
        d->colors8_ = !d->colors16_ && COLORS >= 8 && COLOR_PAIRS >= 65;
        if (d->colors16_) {
            for (int bg = 0; bg < 16; ++bg) {
                for (int fg = 0; fg < 16; ++fg) {
                    init_pair(static_cast<short>(1 + bg * 16 + fg),
                              static_cast<short>(kDosToCurses[fg & 7] + (fg & 8)),
                              static_cast<short>(kDosToCurses[bg & 7] + (bg & 8)));
                }
            }
        } else if (d->colors8_) {
            for (int bg = 0; bg < 8; ++bg) {
                for (int fg = 0; fg < 8; ++fg) {
                    init_pair(static_cast<short>(1 + bg * 8 + fg), kDosToCurses[fg], kDosToCurses[bg]);
                }
            }
        }
    }
    gLeaveScreen = TermString("rmcup") + TermString("cnorm") + TermString("sgr0");
    gEnterScreen = TermString("smcup");
    AddTerminfoKeys(d->parser_);
    gActive = 1;
    InstallSignals();
    std::atexit(RestoreTerminal);
    WriteAll(kModesOn, sizeof kModesOn - 1);
    return d;
}

TTerminalDriver::~TTerminalDriver() {
    RestoreTerminal();
    if (gScreen) {
        delscreen(gScreen);
        gScreen = nullptr;
    }
}

TPoint TTerminalDriver::Size() const { return TPoint{COLS, LINES}; }
bool TTerminalDriver::HasColors() const { return colors16_ || colors8_; }

void TTerminalDriver::Flush(const TCellBuffer& cells, TPoint cursor, bool cursorVisible, bool insertCursor) {
    if (gResumed) {
        gResumed = 0;
        clearok(curscr, TRUE);
    }
    if (COLS < 80 || LINES < 25) {
        erase();
        const std::string msg = "This program needs a terminal of at least 80 x 25 characters (now " +
                                std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
        mvaddnstr(LINES / 2, 0, msg.c_str(), COLS);
        curs_set(0);
        refresh();
        return;
    }
    // The whole terminal is written: rows and columns the screen does not reach go blank.
    const TCellBuffer image = ScreenImage(cells, COLS, LINES);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) PutCell(x, y, image.At(x, y));
    }
    if (cursorVisible && cursor.x < COLS && cursor.y < LINES) {
        move(cursor.y, cursor.x);
        curs_set(insertCursor ? 2 : 1);
    } else {
        curs_set(0);
    }
    refresh();
}

void TTerminalDriver::PutCell(int x, int y, const TCell& c) const {
    const int fg = c.attr & 0x0F;
    const int bg = (c.attr >> 4) & 0x0F;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colors16_) {
        pair = static_cast<short>(1 + bg * 16 + fg);
    } else if (colors8_) {
        pair = static_cast<short>(1 + (bg & 7) * 8 + (fg & 7));
        if (fg & 8) attrs |= A_BOLD;
    } else {
        if (bg & 7) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        if ((c.attr & 0x77) == 0x01) attrs |= A_UNDERLINE;
    }
    wchar_t text[2] = {static_cast<wchar_t>(platform::Cp437ToUnicode(c.ch)), 0};
    if (text[0] == 0) text[0] = L' ';
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(y, x, &cc);
}

void TTerminalDriver::ReadInput() {
    char buf[512];
    for (;;) {
        struct pollfd p {STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            if (n == 0) gQuit = 1;  // the terminal went away
            break;
        }
        lastByteMs_ = NowMs();
        std::vector<TEvent> out;
        parser_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), lastByteMs_, out);
        events_.insert(events_.end(), out.begin(), out.end());
    }
    if (parser_.Pending() && NowMs() - lastByteMs_ >= static_cast<std::uint32_t>(TInputParser::kEscDelayMs)) {
        std::vector<TEvent> out;
        parser_.Flush(out);
        events_.insert(events_.end(), out.begin(), out.end());
    }
    // Ctrl-Z suspends the program rather than reaching it as a key.
    for (auto it = events_.begin(); it != events_.end();) {
        if (it->what == evKeyDown && it->keyCode == kbCtrlZ) {
            it = events_.erase(it);
            Stop();
        } else {
            ++it;
        }
    }
}

bool TTerminalDriver::GetMouseEvent(TEvent& event) {
    ReadInput();
    const std::uint32_t now = NowMs();
    if (!events_.empty() && (events_.front().what & evMouse)) {
        event = events_.front();
        events_.pop_front();
        if (event.what == evMouseDown) lastMouse_.buttons |= event.mouse.buttons;
        if (event.what == evMouseUp) lastMouse_.buttons &= static_cast<std::uint8_t>(~event.mouse.buttons);
        lastMouse_.where = event.mouse.where;
        lastMouseMs_ = now;
        autoStarted_ = false;
        return true;
    }
    if (lastMouse_.buttons != 0 && events_.empty() && now - lastMouseMs_ >= (autoStarted_ ? 50u : 400u)) {
        event = TEvent::Mouse(evMouseAuto, lastMouse_.where, lastMouse_.buttons);
        lastMouseMs_ = now;
        autoStarted_ = true;
        return true;
    }
    return false;
}

bool TTerminalDriver::GetKeyEvent(TEvent& event) {
    ReadInput();
    if (events_.empty() || (events_.front().what & evMouse)) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void TTerminalDriver::WaitForInput(int ms) {
    if (!events_.empty() || gResized || gQuit) return;
    if (parser_.Pending()) ms = std::min(ms, TInputParser::kEscDelayMs);
    struct pollfd p {STDIN_FILENO, POLLIN, 0};
    ::poll(&p, 1, ms);
}

bool TTerminalDriver::TakeResize() {
    if (!gResized) return false;
    gResized = 0;
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    clearok(curscr, TRUE);
    return true;
}

bool TTerminalDriver::QuitRequested() const { return gQuit != 0; }

void TTerminalDriver::Suspend() {
    WriteAll(kModesOff, sizeof kModesOff - 1);
    endwin();
    gActive = 0;
    if (gHaveSavedTermios) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
}

void TTerminalDriver::Resume() {
    reset_prog_mode();
    refresh();
    clearok(curscr, TRUE);
    gActive = 1;
    WriteAll(kModesOn, sizeof kModesOn - 1);
}

void TTerminalDriver::Stop() {
    Suspend();
    ::kill(::getpid(), SIGSTOP);
    Resume();
    gResized = 1;  // the size may have changed while stopped
}

void TTerminalDriver::Beep() { beep(); }
