// TDemoApp: the application layer that owns the demo script DAZUZUZA.SCR (opened from
// the current directory at start-up and kept open) and plays it while the application
// is idle: key lines go through the playback queue, message lines show an information
// box without buttons (the script's own keys close it). A key typed by the user while
// the demo plays stops it at once: the key is taken, the queued events are dropped and
// every modal view opened since the demo started (its message boxes, a menu or dialog
// its keys opened) is closed, so control is back with the user where the demo began.
// A script that cannot be opened leaves the demo unavailable; nothing else is reported.
#pragma once

#include "demo/demo_player.h"
#include "demo/queued_app.h"

namespace demo {

class TDemoApp : public TQueuedApp {
public:
    static constexpr const char* kScriptName = "DAZUZUZA.SCR";

    // clock: the time of day in ms (tests inject their own).
    explicit TDemoApp(TScreenDriver& driver, TDemoPlayer::Clock clock = {});
    ~TDemoApp() override;

    void Idle() override;
    bool GetKeyEvent(TEvent& event) override;
    bool DemoAvailable() const { return player_.Available(); }
    bool DemoPlaying() const { return player_.Playing(); }
    void StartDemo();
    TDemoPlayer& Player() { return player_; }

private:
    // Stops the playback and takes the key that stopped it.
    void StopDemo(TEvent& key);
    // Ends the innermost modal view; false once the demo's starting view is reached again.
    bool CloseDemoView();

    TDemoPlayer player_;
    TView* demoBase_ = nullptr;  // the modal view the demo started from
    bool closingDemoViews_ = false;
};
}  // namespace demo
