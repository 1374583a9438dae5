// Notice windows that stay on the desktop while the caller works, without an event loop
// running: each repaints the screen itself so the user sees it at once.
//   OpenMessageWindow/CloseMessageWindow: the "Please wait" notice, a 50 x 6 window
//     titled "Message", centred, cyan, no shadow, only the close icon, window number 99,
//     its text centred at (1,2)-(49,5). Closing sends it cmClose, which destroys it.
//   TProgressWindow: a 41 x 6 gray window with a title and no frame icons, centred, that
//     shows a running count over its label. Show repaints at most every kRepaintMs (and
//     the first time), so a scan of a million records costs no million repaints.
// MessageNotice and ProgressNotice open one on construction and close it on destruction.
// All need TProgram::application with its desktop; without one they do nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/window.h"

class TStaticText;

namespace views {

TWindow* OpenMessageWindow(std::string_view text);
void CloseMessageWindow(TWindow* window);

class TProgressWindow : public TWindow {
public:
    static constexpr int kRepaintMs = 50;
    TProgressWindow(std::string_view title, std::string_view label);
    void Show(std::int64_t count);
    std::int64_t Count() const { return count_; }

private:
    TStaticText* counter_;
    std::int64_t count_ = 0;
    std::chrono::steady_clock::time_point lastPaint_{};
    bool painted_ = false;
};

class MessageNotice {
public:
    explicit MessageNotice(std::string_view text) : window_(OpenMessageWindow(text)) {}
    ~MessageNotice() { CloseMessageWindow(window_); }
    MessageNotice(const MessageNotice&) = delete;
    MessageNotice& operator=(const MessageNotice&) = delete;

private:
    TWindow* window_;
};

class ProgressNotice {
public:
    ProgressNotice(std::string_view title, std::string_view label);
    ~ProgressNotice();
    ProgressNotice(const ProgressNotice&) = delete;
    ProgressNotice& operator=(const ProgressNotice&) = delete;
    void Show(std::int64_t count);

private:
    TProgressWindow* window_ = nullptr;
};

}  // namespace views
