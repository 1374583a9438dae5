// THeadlessSession: the test harness over the headless driver. Start runs a body (that
// builds and runs an application, or opens a dialog) on its own thread; the body runs
// until it waits for input with none left, then control returns to the test. Each
// input call (Press, Type, Click, ...) queues the input and runs the body until it is
// idle again, so the screen can be checked after every step. Only one side runs at a
// time. Stop (or destruction) ends a body still running: Esc and cmQuit events and
// the driver's quit request end its loops. Stop it before anything it uses goes away.
//
//   THeadlessSession s;                       // 80 x 25
//   s.Start([&] { MyApp app(s.Driver()); app.Run(); });
//   s.Press(kbF10);
//   EXPECT_NE(s.Row(1).find("New"), std::string::npos);
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "framework/drivers/headless_driver.h"

class THeadlessSession {
public:
    explicit THeadlessSession(int width = 80, int height = 25, bool colors = true);
    ~THeadlessSession();
    THeadlessSession(const THeadlessSession&) = delete;
    THeadlessSession& operator=(const THeadlessSession&) = delete;

    THeadlessDriver& Driver() { return driver_; }
    void Start(std::function<void()> body);
    bool Finished() const { return finished_; }
    void Stop();

    // Input; each runs the body until it is idle again.
    void Press(std::uint16_t keyCode, std::uint8_t shiftState = 0);
    void Type(std::string_view cp437Text);
    void Click(int x, int y, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
    void MouseDown(int x, int y, std::uint8_t buttons = mbLeftButton);
    void MouseMove(int x, int y, std::uint8_t buttons = mbLeftButton);
    void MouseUp(int x, int y, std::uint8_t buttons = mbLeftButton);
    void Post(const TEvent& event);  // any event (a command, for example)
    void RunUntilIdle();

    // The last flushed screen.
    std::string Row(int y) const;          // CP437 bytes
    std::string RowUtf8(int y) const;      // for readable test failures
    std::string Text() const;              // all rows, UTF-8, joined with "\n"
    std::uint8_t AttrAt(int x, int y) const;
    std::uint8_t CharAt(int x, int y) const;
    bool Contains(std::string_view cp437Text) const;
    int FindRow(std::string_view cp437Text) const;  // first row holding the text, or -1
    TPoint Cursor() const { return driver_.Cursor(); }

private:
    enum class Turn { Test, Body };
    void OnIdle();

    THeadlessDriver driver_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    Turn turn_ = Turn::Test;
    bool finished_ = false;
    bool stopping_ = false;
};
