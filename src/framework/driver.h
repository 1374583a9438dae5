// The screen and event driver behind the application: the terminal driver for a real
// terminal and the headless driver for tests implement it. The application draws into
// its own cell buffer and hands it to Flush; input comes as framework events.
#pragma once

#include "framework/cells.h"
#include "framework/event.h"

class TScreenDriver {
public:
    virtual ~TScreenDriver() = default;

    // The usable screen size in cells.
    virtual TPoint Size() const = 0;
    virtual bool HasColors() const = 0;
    // True when the user asked for no colours (NO_COLOR): the program then starts in its
    // black-and-white palette.
    virtual bool BlackAndWhite() const = 0;
    // Shows the cells; the cursor is shown at `cursor` when `cursorVisible`.
    virtual void Flush(const TCellBuffer& cells, TPoint cursor, bool cursorVisible, bool insertCursor) = 0;
    // The next input event, when the oldest waiting one is of that kind.
    // GetKeyEvent also returns commands that a driver produces itself.
    virtual bool GetMouseEvent(TEvent& event) = 0;
    virtual bool GetKeyEvent(TEvent& event) = 0;
    // Called when the application is idle: waits up to `ms` for input to arrive.
    virtual void WaitForInput(int ms) = 0;
    // The one call that any thread may make: work done on another thread has a result for
    // the event loop, so a WaitForInput under way (else the next one) returns at once.
    virtual void Wake() {}
    // True once after the screen size changed.
    virtual bool TakeResize() = 0;
    // True after a request to end the program (a terminating signal).
    virtual bool QuitRequested() const = 0;
    // Leave and re-enter full-screen mode (for running a shell).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Beep() = 0;
};
