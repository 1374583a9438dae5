#include "demo/demo_app.h"

#include "framework/msgbox.h"
#include "platform/clock.h"

namespace demo {

TDemoApp::TDemoApp(TScreenDriver& driver, TDemoPlayer::Clock clock)
    : TQueuedApp(driver),
      player_([this](const TEvent& e) { QueueEvent(e); },
              [](const std::string& text) { messageBox(text, mfInformation); },
              clock ? std::move(clock) : TDemoPlayer::Clock(platform::ClockMs)) {
    player_.Open(kScriptName);
}

TDemoApp::~TDemoApp() { player_.Close(); }

void TDemoApp::Idle() {
    TQueuedApp::Idle();
    if (player_.Playing()) player_.Step();
}

}  // namespace demo
