/*
 * Runs a long task inside a modal dialog without a separate thread: the task calls
 * WorkDialogContinue before each step, and that call handles the waiting events. Stopping is
 * cooperative. EndModal or a quit request sets stopped_, the next ContinueWork answers false, the
 * task returns by itself, and Execute then gives the end command. TStartPauseDialog pauses the
 * task simply by not returning from that call.
 */
#include "print/work_dialog.h"

#include <chrono>

#include "framework/controls.h"
#include "framework/keys.h"
#include "framework/program.h"
#include "session/commands.h"

namespace print {
namespace {

constexpr int kPausedWaitMs = 20;  // how long a paused dialog waits for input between passes

TWorkDialog* currentWorkDialog = nullptr;

// Sets CurrentWorkDialog for the time the work runs.
class CurrentWork {
public:
    explicit CurrentWork(TWorkDialog* dialog) { currentWorkDialog = dialog; }
    // Runs also when the work throws. It sets null, not an earlier dialog, so work dialogs must
    // not be nested.
    ~CurrentWork() { currentWorkDialog = nullptr; }
    CurrentWork(const CurrentWork&) = delete;
    CurrentWork& operator=(const CurrentWork&) = delete;
};

bool QuitRequested() {
    TProgram* app = TProgram::application;
    return app && (app->Quitting() || app->Driver().QuitRequested());
}

bool MovesBack(std::uint16_t key) { return key == kbUp || key == kbLeft || key == kbCtrlLeft; }
bool MovesOn(std::uint16_t key) { return key == kbDown || key == kbRight || key == kbCtrlRight; }

}  // namespace

TWorkDialog* CurrentWorkDialog() { return currentWorkDialog; }

bool WorkDialogContinue() { return currentWorkDialog && currentWorkDialog->ContinueWork(); }

TWorkDialog::TWorkDialog(const TRect& bounds, std::string_view title, WorkProc work)
    : TDialog(bounds, title.substr(0, kMaxTitle)), workProc_(std::move(work)) {
    flags = 0;
}

std::uint16_t TWorkDialog::Execute() {
    std::uint16_t result = cmCancel;
    endCommand_ = cmCancel;
    {
        CurrentWork current(this);
        if (workProc_) {
            // A TStartPauseDialog opens paused and waits here for Start; after a Cancel here the
            // work is never called.
            if (ContinueWork()) {
                result = workProc_();
            } else {
                stopped_ = true;
            }
        }
    }
    // A stop outranks the work's own result: work that returns cmOK after a Cancel still gives
    // cmCancel.
    return stopped_ ? endCommand_ : result;
}

void TWorkDialog::EndModal(std::uint16_t command) {
    TDialog::EndModal(command);
    endCommand_ = command;
    // Ending counts as a stop only while the dialog is modal.
    stopped_ = GetState(sfModal);
}

void TWorkDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    // Only keys the base dialog left over get here, so a control that uses the arrows itself keeps
    // them.
    if (event.what != evKeyDown || !current) return;
    if (MovesBack(event.keyCode) || MovesOn(event.keyCode)) {
        FocusNext(MovesOn(event.keyCode));
        ClearEvent(event);
    }
}

// There is one slot: a second event put back before the first is fetched replaces it.
void TWorkDialog::PutEvent(const TEvent& event) { putBack_ = event; }

void TWorkDialog::GetEvent(TEvent& event) {
    if (putBack_.what != evNothing) {
        event = putBack_;
        putBack_ = TEvent{};
        return;
    }
    inputHanded_ = false;
    TDialog::GetEvent(event);
}

bool TWorkDialog::InputLookDue() {
    // The count returns to 0 only when EventWaiting really looks. After a look, 15 quick passes go
    // by without one and the 16th is due, or an earlier one once 2 ms have passed.
    return ++passesSinceInputLook_ >= kPassesPerInputLook ||
           std::chrono::steady_clock::now() - lastInputLook_ >= kInputLookInterval;
}

bool TWorkDialog::EventWaiting(bool lookAtInput) {
    if (putBack_.what != evNothing || inputHanded_) return true;
    TProgram* app = TProgram::application;
    if (!lookAtInput || !app) return false;
    passesSinceInputLook_ = 0;
    lastInputLook_ = std::chrono::steady_clock::now();
    TEvent input;
    if (!app->GetMouseEvent(input) && !app->GetKeyEvent(input)) return false;
    app->PutEvent(input);
    // Until GetEvent clears this, no second event is read from the driver on top of the one handed
    // over.
    inputHanded_ = true;
    return true;
}

void TWorkDialog::HandleWaitingEvents() {
    // A stopped dialog reads no further: a stream of events that never dries up (the
    // demo's closing of its views hands one out for every look) must not keep it here.
    while (!stopped_ && EventWaiting(true)) {
        TEvent event;
        GetEvent(event);
        HandleEvent(event);
        if (stopped_ && !Valid(endCommand_)) stopped_ = false;
    }
    if (TProgram* app = TProgram::application) app->Repaint();  // the user sees the answer at once
}

void TWorkDialog::IdleAction() {
    TProgram* app = TProgram::application;
    const auto now = std::chrono::steady_clock::now();
    if (!app || now - lastIdle_ < kIdleInterval) return;
    lastIdle_ = now;
    app->Idle();
    app->Repaint();
}

bool TWorkDialog::ContinueWork() { return Poll(InputLookDue()); }

bool TWorkDialog::Poll(bool lookAtInput) {
    if (QuitRequested()) {
        // Set directly, without asking Valid, so the dialog cannot refuse a quit request.
        stopped_ = true;
        endCommand_ = cmCancel;
    }
    if (!stopped_) {
        if (EventWaiting(lookAtInput)) {
            HandleWaitingEvents();
        } else if (lookAtInput) {
            IdleAction();
        }
    }
    return !stopped_;
}

TStartPauseDialog::TStartPauseDialog(const TRect& bounds, std::string_view title, WorkProc work,
                                     std::string_view initialText, std::string_view runningText,
                                     std::string_view pausedText)
    : TWorkDialog(bounds, title, std::move(work)), runningText_(runningText), pausedText_(pausedText) {
    TRect text(0, 0, size.x, size.y);
    text.Grow(-3, -2);
    text.b.y = size.y - 3;
    statusText_ = Insert(std::make_unique<TStaticText>(text, initialText));
    // The buttons are 12 columns wide on either side of the middle with 2 between them: at width
    // 40, Start takes columns 7 to 18 and Cancel 21 to 32.
    const int g = size.x / 2;
    const int h = size.y - 3;
    Insert(std::make_unique<TButton>(TRect(g + 1, h, g + 13, h + 2), "Cancel", cmCancel, bfNormal));
    startButton_ =
        Insert(std::make_unique<TButton>(TRect(g - 13, h, g - 1, h + 2), "~S~tart", session::cmStartPause, bfDefault));
    startButton_->Select();  // Start is inserted last but has the focus: Enter starts
}

void TStartPauseDialog::HandleEvent(TEvent& event) {
    TWorkDialog::HandleEvent(event);
    if (event.what != evCommand || event.command != session::cmStartPause) return;
    // paused_ is true at first, so the first press starts the work and the button then offers
    // Pause.
    paused_ = !paused_;
    startButton_->SetTitle(paused_ ? "~C~ontinue" : "~P~ause");
    statusText_->text = paused_ ? pausedText_ : runningText_;
    ClearEvent(event);
    DrawView();
    startButton_->Select();
}

bool TStartPauseDialog::ContinueWork() {
    bool going = TWorkDialog::ContinueWork();
    while (going && paused_) {
        if (TProgram* app = TProgram::application) {
            app->Repaint();
            app->Driver().WaitForInput(kPausedWaitMs);
        }
        // Poll is called directly to skip the InputLookDue rationing, which would delay the answer
        // to a key that has just ended the wait.
        going = Poll(true);
    }
    return going;
}

}  // namespace print
