// TDemoApp: the application layer that owns the demo script DAZUZUZA.SCR (opened from
// the current directory at start-up and kept open) and plays it while the application
// is idle: key lines go through the playback queue, message lines show an information
// box without buttons (the script's own keys close it). A script that cannot be opened
// leaves the demo unavailable; nothing else is reported.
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
    bool DemoAvailable() const { return player_.Available(); }
    bool DemoPlaying() const { return player_.Playing(); }
    void StartDemo() { player_.Start(); }
    TDemoPlayer& Player() { return player_; }

private:
    TDemoPlayer player_;
};
}  // namespace demo
