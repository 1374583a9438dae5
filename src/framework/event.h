// One event of the application's event stream. `what` is the event class; the other
// fields are valid as follows: mouse events use `mouse`, key events `keyCode` (BIOS
// code) and `shiftState`, commands and broadcasts `command` and `info`.
#pragma once

#include <cstdint>

#include "framework/commands.h"
#include "framework/geometry.h"

constexpr std::uint8_t mbLeftButton = 0x01;
constexpr std::uint8_t mbRightButton = 0x02;
constexpr std::uint8_t mbMiddleButton = 0x04;

struct TMouseState {
    TPoint where;             // screen cell (global coordinates)
    std::uint8_t buttons = 0;  // mb... bits held down (for evMouseUp: the button released)
    bool doubleClick = false;
    int wheel = 0;            // evMouseWheel: -1 up, +1 down
};

struct TEvent {
    std::uint16_t what = evNothing;
    TMouseState mouse;
    std::uint16_t keyCode = 0;
    std::uint8_t shiftState = 0;
    std::uint16_t command = 0;
    void* info = nullptr;

    std::uint8_t CharCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }

    static TEvent Key(std::uint16_t code, std::uint8_t shift = 0) {
        TEvent e; e.what = evKeyDown; e.keyCode = code; e.shiftState = shift; return e;
    }
    static TEvent Command(std::uint16_t cmd, void* info = nullptr) {
        TEvent e; e.what = evCommand; e.command = cmd; e.info = info; return e;
    }
    static TEvent Mouse(std::uint16_t what, TPoint where, std::uint8_t buttons, bool dbl = false) {
        TEvent e; e.what = what; e.mouse.where = where; e.mouse.buttons = buttons;
        e.mouse.doubleClick = dbl; return e;
    }
};
