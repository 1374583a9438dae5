// TTerminalDriver: the driver for a real terminal (xterm and compatibles, tmux and
// screen, the Linux console) over ncursesw. ncursesw provides the terminal description,
// the tty modes, the alternate screen and the output diffing; our TInputParser decodes
// the input (terminfo's key strings are added to it). Cells go out as terminal_cells.h
// says: the 16 DOS colours on terminals with 8 colours and 64 pairs or more, the CP437
// glyphs as Unicode where the locale encodes them, else the terminal's line-drawing set
// and ASCII stand-ins. It turns on the mouse modes 1000/1002/1006 and bracketed paste
// itself and undoes them on every exit: destruction, exit(), SIGINT, SIGTERM, SIGHUP
// (those three ask the program to end; a second SIGINT or SIGTERM ends it at once, a
// hang-up never does), every other signal that ends a program (QUIT, SEGV, ABRT, ...
// which then take their default course), and Ctrl-Z (suspend; resumed on SIGCONT).
// SIGXFSZ and SIGPIPE are caught and do nothing, so such writes fail with their error;
// writes to a terminal that has gone fail quietly. A terminal smaller than 80 x 25
// shows a message instead of the screen until it grows; a size change while the program
// was suspended or away in a shell is applied on its return.
// While a button is held and the mouse rests, evMouseAuto repeats (after 400 ms, then
// every 50 ms). One instance at a time. Create returns null, saying why in `failure`, when
// there is no usable terminal: no tty, or a terminal type that cannot place the cursor
// (TERM=dumb); the terminal is then left untouched. An unknown TERM is driven as the
// first known of xterm-256color, xterm and vt100, without changing the environment.
// NO_COLOR set (to anything but nothing) asks for the black-and-white palette; ESCDELAY
// sets how long a lone Esc waits for the rest of a sequence (TInputParser::EscDelayFor).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/driver.h"
#include "framework/drivers/input_parser.h"
#include "framework/drivers/terminal_cells.h"

class TTerminalDriver : public TScreenDriver {
public:
    static std::unique_ptr<TTerminalDriver> Create(std::string& failure);
    ~TTerminalDriver() override;

    TPoint Size() const override;
    bool HasColors() const override;
    bool BlackAndWhite() const override { return blackAndWhite_; }
    void Flush(const TCellBuffer& cells, TPoint cursor, bool cursorVisible, bool insertCursor) override;
    bool GetMouseEvent(TEvent& event) override;
    bool GetKeyEvent(TEvent& event) override;
    void WaitForInput(int ms) override;
    void Wake() override;
    bool TakeResize() override;
    bool QuitRequested() const override;
    void Suspend() override;
    void Resume() override;
    void Beep() override;

private:
    TTerminalDriver() = default;
    void ReadInput();
    void PutCell(int x, int y, const TCell& cell) const;  // one cell in its colours, at column x of row y
    void Stop();  // Ctrl-Z: suspend the process, then come back
    std::deque<TEvent> events_;
    TInputParser parser_;
    std::uint32_t lastByteMs_ = 0;
    // Held buttons, for evMouseAuto while the mouse rests with a button down.
    TMouseState lastMouse_;
    std::uint32_t lastMouseMs_ = 0;
    bool autoStarted_ = false;
    TColorDepth depth_ = TColorDepth::None;
    bool blackAndWhite_ = false;
    // Readable after Wake; WaitForInput waits on it beside the terminal and empties it.
    int wakeFd_ = -1;
};

// From the start of the program's shut-down: SIGINT, SIGTERM and SIGHUP are ignored, so
// the data file is closed and the lists saved whatever arrives meanwhile.
void IgnoreQuitSignals();

// Puts the terminal back into the state the program found it in. Safe to call more
// than once and from a signal handler; the program's fatal report calls it first.
void RestoreTerminal();

// A report over the shell screen after RestoreTerminal (the program's fatal report).
// ReportScreenText gives the bytes: a bell and a line end, then rows 1 to `height`, each
// cleared and given its line of `lines` (rows past the lines stay empty) in the DOS
// attribute `attr` (a bright foreground as bold), then normal colours and the cursor in
// column 1 of the row below. The lines are CP437 text, shown as on the screen (control
// bytes as their glyphs, never as controls). WriteReportScreen writes them to the terminal.
std::string ReportScreenText(const std::vector<std::string>& lines, int height, std::uint8_t attr);
void WriteReportScreen(const std::vector<std::string>& lines, int height, std::uint8_t attr);
// Waits for one key on the terminal and swallows the rest of what it sent (an arrow or
// function key sends several bytes). Keys typed before the wait are discarded.
void WaitForOneKey();
