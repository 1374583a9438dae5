// TInputParser: turns the bytes a terminal sends into framework events. It knows
// xterm, tmux/screen and Linux console sequences: cursor and editing keys and F1-F10
// with xterm modifiers (Shift, Alt, Ctrl), Shift-Tab, SGR mouse reports and the older
// X10 ones (ESC [ M and three bytes) of a terminal without SGR mouse (press, release,
// drag, wheel; a second press at the same cell within kDoubleClickMs is a double click),
// Alt+key sent as Esc followed by the key, Backspace as DEL or ^H, bracketed paste (the
// pasted text arrives as plain characters, line ends as blanks, so it never fires a
// shortcut), and UTF-8 characters, converted to CP437 (one that CP437 lacks arrives as
// the characters of its nearest form, "€" as E U R; it is dropped when it has none).
// It is a pure state machine: Feed gives the events that the bytes complete; an Esc
// or an unfinished sequence waits for more bytes until Flush (called by the driver
// when EscDelayMs passed without input) turns it into keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/event.h"

class TInputParser {
public:
    static constexpr int kDefaultEscDelayMs = 20;
    static constexpr std::uint32_t kDoubleClickMs = 400;

    // The Esc wait for the value of ESCDELAY (milliseconds, as curses programs take it): a
    // whole number from 0 to 10000, else (unset or not such a number) kDefaultEscDelayMs.
    static int EscDelayFor(const char* setting);
    void SetEscDelay(int ms) { escDelayMs_ = ms; }
    int EscDelayMs() const { return escDelayMs_; }

    void Feed(std::string_view bytes, std::uint32_t nowMs, std::vector<TEvent>& out);
    void Flush(std::vector<TEvent>& out);
    bool Pending() const { return !buffer_.empty(); }
    // A sequence the terminal's description names (from terminfo) for a key.
    void AddKey(std::string sequence, std::uint16_t keyCode);

private:
    enum class Result { Done, NeedMore };
    // Each Parse... reads from pos_ and moves it past what it used; NeedMore leaves pos_
    // alone. `final` is set at the Esc delay, when no more bytes will complete a sequence.
    Result ParseOne(std::vector<TEvent>& out, bool final);
    // A sequence that starts with Esc: a terminfo key, bracketed paste, a lone Esc, or by
    // its second byte a CSI, SS3 or Alt sequence.
    Result ParseEscape(std::vector<TEvent>& out, bool final);
    bool ParseTerminfoKey(std::string_view rest, std::vector<TEvent>& out);
    // ESC O x: application-mode cursor keys, F1-F4 and keypad keys; ESC O alone is Alt-O.
    Result ParseSs3(std::vector<TEvent>& out, bool final);
    // ESC and a printable character is Alt with it, ESC DEL Alt-Backspace; before a
    // control or Esc a plain Esc.
    void ParseAlt(std::vector<TEvent>& out);
    // ESC [: an unfinished sequence at the delay is Esc followed by the rest as typed.
    Result ParseCsi(std::vector<TEvent>& out, bool final);
    // ESC [ parameters final-byte: a key (CsiKey) or an SGR mouse report (SgrMouse).
    Result ParseCsiSequence(std::vector<TEvent>& out);
    void CsiKey(const std::vector<int>& params, char final, std::vector<TEvent>& out);
    void SgrMouse(const std::vector<int>& params, char final, std::vector<TEvent>& out);
    // ESC [ M b x y, each byte 32 more than its value (x and y counted from 1).
    Result X10Mouse(std::vector<TEvent>& out);
    void Mouse(int b, int x, int y, bool release, std::vector<TEvent>& out);
    void Char(std::uint8_t c, std::vector<TEvent>& out);

    int escDelayMs_ = kDefaultEscDelayMs;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool inPaste_ = false;
    std::uint8_t held_ = 0;
    std::uint32_t now_ = 0;
    std::uint32_t lastPressMs_ = 0;
    TPoint lastPressAt_{-1, -1};
    std::uint8_t lastPressButton_ = 0;
    std::vector<std::pair<std::string, std::uint16_t>> extraKeys_;
};
