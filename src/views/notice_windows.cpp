/*
 * Puts notice windows on the desktop and paints them straight away, since the working caller does
 * not return to the event loop. Opening inserts a window and repaints; closing destroys it and
 * repaints, which uncovers what lay beneath. Counts pass from ProgressNotice to its
 * TProgressWindow.
 */
#include "views/notice_windows.h"

#include <memory>

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/program.h"

namespace views {
namespace {

constexpr int kMessageWindowNumber = 99;

void RepaintNow() {
    if (TProgram::application) TProgram::application->Repaint();
}

TGroup* DeskTop() { return TProgram::application ? TProgram::application->deskTop : nullptr; }

}  // namespace

TWindow* OpenMessageWindow(std::string_view text) {
    TGroup* desk = DeskTop();
    if (!desk) return nullptr;
    auto window = std::make_unique<TWindow>(TRect(0, 0, 50, 6), "Message", kMessageWindowNumber);
    window->options |= ofCentered;
    window->palette = wpCyanWindow;
    window->state &= static_cast<std::uint16_t>(~sfShadow);
    window->flags = wfClose;
    window->Insert(std::make_unique<TStaticText>(TRect(1, 2, 49, 5), Centred(text)));
    TWindow* shown = desk->Insert(std::move(window));
    RepaintNow();
    return shown;
}

void CloseMessageWindow(TWindow* window) {
    if (!window) return;
    // The window is gone after this call, so the caller must drop its pointer.
    message(window, evCommand, cmClose, window);
    RepaintNow();
}

TProgressWindow::TProgressWindow(std::string_view title, std::string_view label)
    : TWindow(TRect(0, 0, 41, 6), title, wnNoNumber) {
    options |= ofCentered;
    palette = wpGrayWindow;
    flags = 0;
    Insert(std::make_unique<TStaticText>(TRect(2, 2, 35, 3), label));
    // Lies over the label's view from its 22nd column on and is 8 columns wide, so the label's
    // text must end before that.
    counter_ = Insert(std::make_unique<TStaticText>(TRect(23, 2, 31, 3), ""));
}

void TProgressWindow::Show(std::int64_t count) {
    count_ = count;
    counter_->text = std::to_string(count);
    counter_->DrawView();
    const auto now = std::chrono::steady_clock::now();
    // The counter's view is updated on each call, the screen less often: calls at 0, 20, 49 and 60
    // ms repaint at 0 and 60.
    if (painted_ && now - lastPaint_ < std::chrono::milliseconds(kRepaintMs)) return;
    painted_ = true;
    lastPaint_ = now;
    RepaintNow();
}

ProgressNotice::ProgressNotice(std::string_view title, std::string_view label) {
    TGroup* desk = DeskTop();
    if (!desk) return;
    window_ = desk->Insert(std::make_unique<TProgressWindow>(title, label));
    RepaintNow();
}

ProgressNotice::~ProgressNotice() {
    if (!window_) return;
    window_->owner->Destroy(window_);
    RepaintNow();
}

void ProgressNotice::Show(std::int64_t count) {
    if (window_) window_->Show(count);
}

}  // namespace views
