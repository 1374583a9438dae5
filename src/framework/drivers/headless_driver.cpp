/*
 * Serves queued events and keeps the last flushed picture; a resize shows in the picture only from
 * the next Flush.
 */
#include "framework/drivers/headless_driver.h"

THeadlessDriver::THeadlessDriver(int width, int height, bool colors) : size_{width, height}, colors_(colors) {
    screen_.Resize(width, height);
}

void THeadlessDriver::Resize(int width, int height) {
    size_ = {width, height};
    resized_ = true;
}

void THeadlessDriver::Flush(const TCellBuffer& cells, TPoint cursor, bool, bool) {
    screen_ = ScreenImage(cells, size_.x, size_.y);
    cursor_ = cursor;
}

bool THeadlessDriver::GetMouseEvent(TEvent& event) {
    // Only the front event is looked at. A waiting key makes this return false even when mouse
    // events follow, which keeps the two kinds in order.
    if (input_.empty() || !(input_.front().what & evMouse)) return false;
    event = input_.front();
    input_.pop_front();
    return true;
}

bool THeadlessDriver::GetKeyEvent(TEvent& event) {
    if (input_.empty() || (input_.front().what & evMouse)) return false;
    event = input_.front();
    input_.pop_front();
    return true;
}

void THeadlessDriver::WaitForInput(int) {
    if (input_.empty() && idle_) idle_();
}

bool THeadlessDriver::TakeResize() {
    // Reading clears the flag, so one resize is reported once.
    const bool r = resized_;
    resized_ = false;
    return r;
}
