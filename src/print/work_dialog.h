// The print progress dialog: a modal dialog that runs a long task (its work procedure)
// and stays responsive while it runs.
//   TWorkDialog: no frame icons, cannot be moved or resized. Execute sets
//     CurrentWorkDialog, asks ContinueWork once and, when that allows it, calls the work
//     procedure and returns its result; when the dialog was ended meanwhile (Cancel,
//     Esc) it returns the command it was ended with, and without a work procedure
//     cmCancel. ContinueWork is one polling pass: waiting events are handled by the dialog
//     (a dialog whose Valid refuses its end command goes on), else the application's idle
//     work runs (status line, a playing demo; at most every 10 ms). The driver's input is
//     looked at, and the idle work considered, on every 16th pass and at least every 2 ms:
//     on the terminal a look costs two system calls, a good part of what printing one
//     record costs, and a key still gets its answer within a few records.
//     Arrow keys move the focus between the controls (Up, Left, Ctrl-Left back; Down,
//     Right, Ctrl-Right on).
//   TStartPauseDialog adds the status text and the Start/Pause/Continue and Cancel
//     buttons; it opens with the focus on Start, so Enter starts. Before Start and while
//     paused its ContinueWork waits inside the dialog until the user presses
//     Start/Continue or Cancel, looking at the input on every pass.
//     session::cmStartPause toggles between running ("~P~ause", the running text) and paused
//     ("~C~ontinue", the paused text).
//   WorkDialogContinue: what a work procedure calls before each step; false when no
//     work dialog runs or it has been stopped. Pause takes effect there.
// A quit request from outside (SIGTERM, SIGHUP) stops the work like Cancel.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/dialog.h"

class TButton;
class TStaticText;

namespace print {

using WorkProc = std::function<std::uint16_t()>;

class TWorkDialog : public TDialog {
public:
    static constexpr std::size_t kMaxTitle = 80;
    static constexpr std::chrono::milliseconds kIdleInterval{10};
    static constexpr int kPassesPerInputLook = 16;
    static constexpr std::chrono::milliseconds kInputLookInterval{2};

    TWorkDialog(const TRect& bounds, std::string_view title, WorkProc work);

    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    void HandleEvent(TEvent& event) override;
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    // The application's idle work (status line, a playing demo's next step) and a repaint,
    // at most once every kIdleInterval: a check before each of 10^4 records must not
    // cost 10^4 rounds of it.
    virtual void IdleAction();
    virtual bool ContinueWork();

    bool Stopped() const { return stopped_; }
    std::uint16_t EndCommand() const { return endCommand_; }

protected:
    // One polling pass; lookAtInput asks the driver for input (and considers the idle
    // work) on this pass.
    bool Poll(bool lookAtInput);

private:
    // Whether this pass is one that asks the driver for input.
    bool InputLookDue();
    // Whether an event waits: one put back by the dialog, or (when lookAtInput) input from
    // the driver, which is handed to the application's put-back slot so it passes the
    // application's filters.
    bool EventWaiting(bool lookAtInput);
    void HandleWaitingEvents();

    WorkProc workProc_;
    std::uint16_t endCommand_ = cmCancel;
    bool stopped_ = false;
    TEvent putBack_;
    std::chrono::steady_clock::time_point lastIdle_{};
    std::chrono::steady_clock::time_point lastInputLook_{};
    int passesSinceInputLook_ = 0;
    bool inputHanded_ = false;  // input waits in the application's put-back slot
};

class TStartPauseDialog : public TWorkDialog {
public:
    TStartPauseDialog(const TRect& bounds, std::string_view title, WorkProc work, std::string_view initialText,
                      std::string_view runningText, std::string_view pausedText);

    void HandleEvent(TEvent& event) override;
    bool ContinueWork() override;
    bool Paused() const { return paused_; }

private:
    bool paused_ = true;
    std::string runningText_;
    std::string pausedText_;
    TStaticText* statusText_;
    TButton* startButton_;
};

TWorkDialog* CurrentWorkDialog();
bool WorkDialogContinue();

}  // namespace print
