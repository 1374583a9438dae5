// THeadlessDriver: a virtual screen of any size and an injected event stream, for
// running views and whole applications in-process without a terminal. The screen
// shows each flush as a terminal of that size would (ScreenImage). Events come
// out in the order they were pushed. When the input runs dry the driver calls its
// idle handler (THeadlessSession uses it to hand control back to the test).
#pragma once

#include <deque>
#include <functional>

#include "framework/driver.h"

class THeadlessDriver : public TScreenDriver {
public:
    explicit THeadlessDriver(int width = 80, int height = 25, bool colors = true);

    void Push(const TEvent& event) { input_.push_back(event); }
    void Resize(int width, int height);
    void RequestQuit() { quitRequested_ = true; }
    void SetBlackAndWhite(bool on) { blackAndWhite_ = on; }  // before the program is built
    void SetIdleHandler(std::function<void()> handler) { idle_ = std::move(handler); }

    const TCellBuffer& Screen() const { return screen_; }
    TPoint Cursor() const { return cursor_; }

    TPoint Size() const override { return size_; }
    bool HasColors() const override { return colors_; }
    bool BlackAndWhite() const override { return blackAndWhite_; }
    void Flush(const TCellBuffer& cells, TPoint cursor, bool cursorVisible, bool insertCursor) override;
    bool GetMouseEvent(TEvent& event) override;
    bool GetKeyEvent(TEvent& event) override;
    void WaitForInput(int ms) override;
    bool TakeResize() override;
    bool QuitRequested() const override { return quitRequested_; }
    void Suspend() override {}
    void Resume() override {}
    void Beep() override {}  // a headless screen makes no sound

private:
    TPoint size_;
    bool colors_;
    bool blackAndWhite_ = false;
    std::deque<TEvent> input_;
    TCellBuffer screen_;
    TPoint cursor_;
    bool resized_ = false;
    bool quitRequested_ = false;
    std::function<void()> idle_;
};
