/*
 * Runs a script as a small state machine driven by Step, which alternates between starting a wait
 * and, once it is over, executing one line through the event or message sink. A message sink may
 * call back into Step before it returns, so the wait state is settled before a line runs.
 */
#include "demo/demo_player.h"

#include <algorithm>

#include "demo/script_syntax.h"

namespace demo {

TDemoPlayer::TDemoPlayer(EventSink events, MessageSink messages, Clock clock)
    : events_(std::move(events)), messages_(std::move(messages)), clock_(std::move(clock)) {}

void TDemoPlayer::Open(const std::string& name) { available_ = script_.Init(name); }

void TDemoPlayer::Step() {
    const std::uint32_t now = clock_();
    if (!waiting_) {
        waiting_ = true;
        lastClock_ = now;
        elapsed_ = 0;
        return;
    }
    // Adding a day before the subtraction keeps it from going negative at midnight: from 86399900
    // to 100 gives 200 ms.
    elapsed_ += (now + kDayMs - lastClock_) % kDayMs;
    lastClock_ = now;
    if (elapsed_ <= std::max<std::int32_t>(stepDelay_, 0)) return;
    // Restored before the line runs, so a delay set by a Wait line lasts for one wait only.
    stepDelay_ = defaultStepDelay_;
    // The next wait starts now: a message line runs a modal box inside which playback
    // goes on, and the lines after it wait as any other line.
    waiting_ = false;
    if (!script_.IsOpen()) return;
    if (script_.AtEnd()) {
        Stop();
    } else {
        ExecuteLine();
    }
}

void TDemoPlayer::Stop() {
    playing_ = false;
    waiting_ = false;
    stepDelay_ = defaultStepDelay_;
    // The default delay is kept, so a replay starts with the last one the script set.
    if (script_.IsOpen()) script_.Rewind();
}

void TDemoPlayer::ExecuteLine() {
    const ScriptLine line = ParseScriptLine(script_.ReadLine());
    switch (line.kind) {
        case LineKind::Key:
            events_(line.key);
            break;
        case LineKind::SetDefaultDelay:
            if (line.number) defaultStepDelay_ = *line.number;
            // The new default also applies to the very next line.
            stepDelay_ = defaultStepDelay_;
            break;
        case LineKind::Wait:
            if (line.number) stepDelay_ = *line.number;
            break;
        case LineKind::Message:
            if (openMessages_ < kMaxOpenMessages) {
                // Counts the boxes open at this moment, as messages_ returns only when its box is
                // closed.
                ++openMessages_;
                messages_(line.text);
                --openMessages_;
            }
            break;
        case LineKind::Comment:
            break;
    }
}

}  // namespace demo
