/*
 * Runs the body and the test in strict alternation on two threads. turn_ says who may run, and
 * mutex_ with cv_ hands it over: RunUntilIdle gives the turn to the body, OnIdle gives it back
 * when the driver has no input left. The driver has no lock of its own and relies on this
 * alternation.
 */
#include "framework/drivers/headless_session.h"

#include "framework/keys.h"
#include "platform/codepage.h"

THeadlessSession::THeadlessSession(int width, int height, bool colors) : driver_(width, height, colors) {
    driver_.SetIdleHandler([this] { OnIdle(); });
}

THeadlessSession::~THeadlessSession() { Stop(); }

// Wakes a body waiting in OnIdle and joins it. The ending events are pushed at the body's next
// idle call, not here.
void THeadlessSession::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            turn_ = Turn::Body;
        }
        cv_.notify_all();
        thread_.join();
    }
}

// Call it once per session, since finished_ and stopping_ are not reset. The new thread waits
// until RunUntilIdle gives it the turn.
void THeadlessSession::Start(std::function<void()> body) {
    thread_ = std::thread([this, body = std::move(body)] {
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return turn_ == Turn::Body; });
        }
        body();
        std::lock_guard lock(mutex_);
        finished_ = true;
        turn_ = Turn::Test;
        cv_.notify_all();
    });
    RunUntilIdle();
}

// On the body's thread: the input is empty, so the test gets its turn.
void THeadlessSession::OnIdle() {
    std::unique_lock lock(mutex_);
    // This repeats at each idle call, so nested loops are ended one after another until the body
    // returns.
    if (stopping_) {
        // End whatever runs: Esc leaves menus and dialogs, cmQuit the application.
        driver_.Push(TEvent::Key(kbEsc));
        driver_.Push(TEvent::Command(cmQuit));
        driver_.RequestQuit();
        return;
    }
    turn_ = Turn::Test;
    cv_.notify_all();
    cv_.wait(lock, [this] { return turn_ == Turn::Body; });
}

void THeadlessSession::RunUntilIdle() {
    std::unique_lock lock(mutex_);
    // After the body has ended nobody would give the turn back, so waiting would hang.
    if (finished_ || !thread_.joinable()) return;
    turn_ = Turn::Body;
    cv_.notify_all();
    cv_.wait(lock, [this] { return turn_ == Turn::Test; });
}

void THeadlessSession::Post(const TEvent& event) {
    driver_.Push(event);
    RunUntilIdle();
}

void THeadlessSession::Press(std::uint16_t keyCode, std::uint8_t shiftState) {
    Post(TEvent::Key(keyCode, shiftState));
}

void THeadlessSession::Type(std::string_view text) {
    for (char c : text) {
        const auto ch = static_cast<std::uint8_t>(c);
        // The scan code goes in the high byte and the character in the low one, so 'a' has 0x61
        // below. All characters are queued before the body runs once.
        driver_.Push(TEvent::Key(static_cast<std::uint16_t>(ScanCodeOfChar(ch) << 8 | ch)));
    }
    RunUntilIdle();
}

void THeadlessSession::Click(int x, int y, std::uint8_t buttons, bool doubleClick) {
    // Press and release are queued together because a control may loop until the release.
    // MouseDown alone returns to the test while such a loop is idle, which lets a drag be checked
    // step by step.
    driver_.Push(TEvent::Mouse(evMouseDown, TPoint{x, y}, buttons, doubleClick));
    driver_.Push(TEvent::Mouse(evMouseUp, TPoint{x, y}, buttons));
    RunUntilIdle();
}

void THeadlessSession::MouseDown(int x, int y, std::uint8_t buttons) {
    Post(TEvent::Mouse(evMouseDown, TPoint{x, y}, buttons));
}
void THeadlessSession::MouseMove(int x, int y, std::uint8_t buttons) {
    Post(TEvent::Mouse(evMouseMove, TPoint{x, y}, buttons));
}
void THeadlessSession::MouseUp(int x, int y, std::uint8_t buttons) {
    Post(TEvent::Mouse(evMouseUp, TPoint{x, y}, buttons));
}

std::string THeadlessSession::Row(int y) const { return driver_.Screen().RowText(y); }
std::string THeadlessSession::RowUtf8(int y) const { return platform::Cp437ToUtf8(Row(y)); }

std::string THeadlessSession::Text() const {
    std::string all;
    for (int y = 0; y < driver_.Screen().Height(); ++y) all += RowUtf8(y) + "\n";
    return all;
}

std::uint8_t THeadlessSession::AttrAt(int x, int y) const {
    const TCellBuffer& s = driver_.Screen();
    // Outside the screen the result is 0, not an error.
    return s.Inside(x, y) ? s.At(x, y).attr : 0;
}

std::uint8_t THeadlessSession::CharAt(int x, int y) const {
    const TCellBuffer& s = driver_.Screen();
    return s.Inside(x, y) ? s.At(x, y).ch : 0;
}

int THeadlessSession::FindRow(std::string_view text) const {
    for (int y = 0; y < driver_.Screen().Height(); ++y) {
        if (Row(y).find(text) != std::string::npos) return y;
    }
    return -1;
}

bool THeadlessSession::Contains(std::string_view text) const { return FindRow(text) >= 0; }
