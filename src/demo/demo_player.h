// TDemoPlayer: plays the demo script one line per due step. Step is called whenever the
// application is idle while Playing(): the first call starts a wait; a later call, once
// more than StepDelay milliseconds have passed since the wait began, runs the next line
// (or, at the end of the script, rewinds it and stops playing). Every line waits that
// way; a T line sets the default delay, a W line the delay before the next line only.
// Time is the time-of-day clock (ms since midnight, wrapping at midnight); the elapsed
// time of a wait is summed from clock steps, so a wait across midnight ends as well.
// A negative delay acts as 0: the line runs once the clock has moved on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "demo/script_file.h"
#include "framework/event.h"

namespace demo {

class TDemoPlayer {
public:
    using Clock = std::function<std::uint32_t()>;
    using EventSink = std::function<void(const TEvent&)>;
    using MessageSink = std::function<void(const std::string&)>;

    TDemoPlayer(EventSink events, MessageSink messages, Clock clock);

    // Opens the script; a failure makes the demo unavailable for the run.
    void Open(const std::string& name);
    void Close() { script_.Done(); }

    bool Available() const { return available_; }
    bool Playing() const { return playing_; }
    void Start() { playing_ = true; }
    // Ends the playback now; the next Start plays the script from its beginning.
    void Stop();

    void Step();
    void ExecuteLine();

    std::int32_t StepDelay() const { return stepDelay_; }
    std::int32_t DefaultStepDelay() const { return defaultStepDelay_; }

private:
    static constexpr std::uint32_t kDayMs = 24u * 60 * 60 * 1000;
    // Message boxes of the script nest (each is modal and playback goes on inside it);
    // past this depth a further message line is skipped.
    static constexpr int kMaxOpenMessages = 8;

    EventSink events_;
    MessageSink messages_;
    Clock clock_;
    TScriptFile script_;
    bool available_ = true;
    bool playing_ = false;
    bool waiting_ = false;
    std::int32_t stepDelay_ = 0;
    std::int32_t defaultStepDelay_ = 0;
    std::uint32_t lastClock_ = 0;
    std::int64_t elapsed_ = 0;
    int openMessages_ = 0;
};

}  // namespace demo
