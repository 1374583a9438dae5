#include "framework/drivers/terminal_driver.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "framework/drivers/terminal_cells.h"
#include "framework/drivers/terminal_type.h"
#include "framework/drivers/too_small_notice.h"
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

// SIGINT and SIGTERM asked twice end the program at once. A hang-up never does: the
// terminal is gone (end of input usually came first) and the program must still close its
// files, so it only asks the program to end.
void OnQuitSignal(int sig) {
    static volatile sig_atomic_t asked = 0;
    if (asked && sig != SIGHUP) {
        if (gActive) {
            gActive = 0;
            LeaveRaw();
        }
        ::_exit(128 + sig);
    }
    if (sig != SIGHUP) asked = 1;
    gQuit = 1;
}

// SIGXFSZ and SIGPIPE land here so that a write beyond the file size limit or into a
// closed pipe fails with its error code instead of ending the program. A handler rather
// than SIG_IGN: programs started from here get the default action back at exec.
void OnWriteSignal(int) {}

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

// Every signal whose default action ends the program, apart from the three that ask it to
// end and the two that a failing write raises (OnWriteSignal): the terminal is restored,
// then the signal takes its default course (a core dump for those that make one). A
// signal the program was started with ignored stays ignored.
constexpr int kEndingSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE, SIGSEGV,
                                  SIGSYS,  SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

void InstallSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnFatalSignal;
    for (int sig : kEndingSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) ::sigaction(sig, &sa, nullptr);
    }
    sa.sa_handler = OnQuitSignal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    sa.sa_handler = OnWriteSignal;
    for (int sig : {SIGXFSZ, SIGPIPE}) ::sigaction(sig, &sa, nullptr);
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
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is how terminfo says "not a string"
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

// Defines the colour pairs of the depth; pair 0 is the default colours, white on black.
// A direct-colour terminal's colour numbers are RGB values, beyond what a short holds.
void DefinePairs(TColorDepth depth) {
    if (depth == TColorDepth::None) return;
    const bool directColor = COLORS > 256;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int pair = 1; pair < PairCount(depth); ++pair) {
        const TPairColors colors = PairColors(static_cast<short>(pair), depth);
        init_extended_pair(pair, TerminalColor(colors.foreground, directColor),
                           TerminalColor(colors.background, directColor));
    }
}

bool LocaleEncodes(char32_t ch) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
}

// The glyph of each CP437 code in the locale, as text and attributes for curses.
struct TShownGlyph {
    wchar_t ch;
    attr_t attrs;
};

std::array<TShownGlyph, 256> ShownGlyphs() {
    std::array<TShownGlyph, 256> glyphs{};
    for (int code = 0; code < 256; ++code) {
        const TGlyph glyph = GlyphFor(static_cast<std::uint8_t>(code), LocaleEncodes);
        TShownGlyph& shown = glyphs[static_cast<std::size_t>(code)];
        shown = {static_cast<wchar_t>(glyph.ch), A_NORMAL};
        if (glyph.lineDrawing) {
            // The terminal's line-drawing form (or ncurses' ASCII one when it has none).
            const chtype acs = NCURSES_ACS(static_cast<char>(glyph.ch));
            shown = {static_cast<wchar_t>(acs & A_CHARTEXT), static_cast<attr_t>(acs & A_ATTRIBUTES)};
        }
    }
    return glyphs;
}

std::array<TShownGlyph, 256> gGlyphs;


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
    // Replies and mouse reports in flight come before the terminal's answer to a status
    // request (ESC [ 5 n, answered ESC [ 0 n): they are read and dropped until it arrives,
    // while the input is still raw, so that the quit waits a round trip to the terminal
    // and no more (at most kDrainMs for a terminal that does not answer).
    constexpr char kStatusRequest[] = "\x1b[5n";
    constexpr std::string_view kStatusReply = "\x1b[0n";
    constexpr auto kDrainMs = std::chrono::milliseconds(100);
    WriteAll(kModesOff, sizeof kModesOff - 1);
    WriteAll(kStatusRequest, sizeof kStatusRequest - 1);
    const auto deadline = std::chrono::steady_clock::now() + kDrainMs;
    std::string seen;
    for (struct pollfd p{STDIN_FILENO, POLLIN, 0}; seen.find(kStatusReply) == std::string::npos;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        char buf[256];
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got <= 0) break;
        seen.append(buf, static_cast<std::size_t>(got));
    }
    if (gScreen) endwin();
    if (gHaveSavedTermios) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

std::string ReportScreenText(const std::vector<std::string>& lines, int height, std::uint8_t attr) {
    std::string out = "\a\n" + AnsiColor(attr);
    for (int row = 1; row <= height; ++row) {
        out += CursorToRow(row) + "\x1b[2K";
        if (static_cast<std::size_t>(row - 1) >= lines.size()) continue;
        // Every byte as its screen glyph: a control byte in a file name never reaches the
        // terminal as a control.
        for (char c : lines[static_cast<std::size_t>(row - 1)]) {
            platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
        }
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

std::unique_ptr<TTerminalDriver> TTerminalDriver::Create(std::string& failure) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        failure = "standard input and output must be a terminal.";
        return nullptr;
    }
    std::setlocale(LC_ALL, "");
    const std::string type = ChooseTerminalType();
    if (type.empty()) {
        const char* term = std::getenv("TERM");
        failure = "the terminal (TERM=" + std::string(term ? term : "") +
                  ") cannot place the cursor; a full-screen terminal such as xterm, screen, tmux or the Linux "
                  "console is needed.";
        return nullptr;
    }
    gHaveSavedTermios = ::tcgetattr(STDIN_FILENO, &gSavedTermios) == 0;
    gScreen = newterm(type.c_str(), stdout, stdin);
    if (!gScreen) {
        failure = "the terminal (" + type + ") could not be set up.";
        return nullptr;
    }
    std::unique_ptr<TTerminalDriver> d(new TTerminalDriver());
    d->wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);  // without one, Wake waits for the idle time
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        d->depth_ = ChooseColorDepth(COLORS, COLOR_PAIRS);
        DefinePairs(d->depth_);
    }
    gGlyphs = ShownGlyphs();
    gLeaveScreen = TermString("rmcup") + TermString("cnorm") + TermString("sgr0");
    gEnterScreen = TermString("smcup");
    AddTerminfoKeys(d->parser_);
    d->parser_.SetEscDelay(TInputParser::EscDelayFor(std::getenv("ESCDELAY")));
    const char* noColor = std::getenv("NO_COLOR");
    d->blackAndWhite_ = noColor && *noColor;
    gActive = 1;
    InstallSignals();
    std::atexit(RestoreTerminal);
    WriteAll(kModesOn, sizeof kModesOn - 1);
    return d;
}

TTerminalDriver::~TTerminalDriver() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
    RestoreTerminal();
    if (gScreen) {
        delscreen(gScreen);
        gScreen = nullptr;
    }
}

TPoint TTerminalDriver::Size() const { return TPoint{COLS, LINES}; }
bool TTerminalDriver::HasColors() const { return depth_ != TColorDepth::None; }

void TTerminalDriver::Flush(const TCellBuffer& cells, TPoint cursor, bool cursorVisible, bool insertCursor) {
    if (gResumed) {
        gResumed = 0;
        clearok(curscr, TRUE);
    }
    const std::vector<std::string> tooSmall = TooSmallNotice(COLS, LINES);
    if (!tooSmall.empty()) {
        erase();
        const int top = std::max(0, (LINES - static_cast<int>(tooSmall.size())) / 2);
        for (int y = 0; y < static_cast<int>(tooSmall.size()) && top + y < LINES; ++y) {
            mvaddnstr(top + y, 0, tooSmall[static_cast<std::size_t>(y)].c_str(), COLS);
        }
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
    const TCellColor color = CellColor(c.attr, depth_);
    const TShownGlyph& glyph = gGlyphs[c.ch];
    attr_t attrs = glyph.attrs;
    if (color.bold) attrs |= A_BOLD;
    if (color.reverse) attrs |= A_REVERSE;
    if (color.underline) attrs |= A_UNDERLINE;
    const wchar_t text[2] = {glyph.ch, 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, color.pair, nullptr);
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
    if (parser_.Pending() && NowMs() - lastByteMs_ >= static_cast<std::uint32_t>(parser_.EscDelayMs())) {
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
    if (parser_.Pending()) ms = std::min(ms, parser_.EscDelayMs());
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    ::poll(p, wakeFd_ >= 0 ? 2 : 1, ms);
    if (wakeFd_ >= 0 && (p[1].revents & POLLIN)) {
        // Emptied, it waits for the next Wake; a read that fails only costs one idle turn more.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
    }
}

void TTerminalDriver::Wake() {
    if (wakeFd_ < 0) return;
    // Only a full counter refuses the write, and then the loop is woken already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = ::write(wakeFd_, &one, sizeof one);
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

void IgnoreQuitSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = SIG_IGN;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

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
    gResized = 1;  // the size may have changed while the program was away
}

void TTerminalDriver::Stop() {
    Suspend();
    ::kill(::getpid(), SIGSTOP);
    Resume();
}

void TTerminalDriver::Beep() { beep(); }
