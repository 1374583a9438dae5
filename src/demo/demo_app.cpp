#include "demo/demo_app.h"

#include "framework/menu.h"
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

void TDemoApp::StartDemo() {
    demoBase_ = ModalView();
    player_.Start();
}

// While the demo's views close, an empty event is handed out for each, so that every
// modal loop ends before the screen is drawn again.
bool TDemoApp::GetKeyEvent(TEvent& event) {
    if (closingDemoViews_ && CloseDemoView()) {
        event = TEvent{};
        return true;
    }
    // While playing, the keyboard comes before the queue, so the user's key is seen at once:
    // the application's own reading, past the queue's.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    if (player_.Playing() && TApplication::GetKeyEvent(event)) {
        if (event.what == evKeyDown) StopDemo(event);
        return true;
    }
    return TQueuedApp::GetKeyEvent(event);
}

void TDemoApp::StopDemo(TEvent& key) {
    player_.Stop();
    ClearQueue();
    closingDemoViews_ = true;
    key = TEvent{};
    CloseDemoView();
}

bool TDemoApp::CloseDemoView() {
    TView* modal = ModalView();
    if (modal == demoBase_ || modal == this) {
        closingDemoViews_ = false;
        return false;
    }
    if (modal == static_cast<TView*>(menuBar)) {
        menuBar->Close();
    } else {
        modal->EndModal(cmCancel);
    }
    return true;
}

}  // namespace demo
