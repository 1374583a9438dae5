// The demo application headless: a key the user types while the demo plays stops the
// playback at once, closes the demo's message boxes and leaves the rest of the script
// unplayed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "demo/demo_app.h"
#include "framework/drivers/headless_session.h"
#include "framework/keys.h"
#include "support/temp_dir.h"

namespace demo {
namespace {

// Two nested message boxes, then a File menu that is never reached when the user stops.
constexpr const char* kScript = "T 50\r\nM First demo box\r\nM Second demo box\r\nW 5000\r\nK kbAltF\r\n";

class DemoApp : public ::testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override {
        savedDir_ = std::filesystem::current_path();
        dir_.WriteFile(TDemoApp::kScriptName, kScript);
        std::filesystem::current_path(dir_.Dir());
        session_.Start([this] {
            TDemoApp app(session_.Driver(), [this] { return clock_; });
            app.Init();
            app_ = &app;
            app.Run();
            app_ = nullptr;
        });
    }
    void TearDown() override {
        session_.Stop();
        std::filesystem::current_path(savedDir_);
    }
    // Lets the clock run in steps of 60 ms until the screen shows the text.
    bool PlayUntil(const std::string& text) {
        for (int i = 0; i < 40 && !session_.Contains(text); ++i) {
            clock_ += 60;
            session_.Post(TEvent{});
        }
        return session_.Contains(text);
    }

    testing_support::TempDir dir_;
    std::filesystem::path savedDir_;
    std::uint32_t clock_ = 0;
    THeadlessSession session_;
    TDemoApp* app_ = nullptr;
};

TEST_P(DemoApp, AKeyTypedDuringPlaybackStopsIt) {
    session_.Post(TEvent::Command(cmOK));  // gives the loop a turn
    app_->StartDemo();
    ASSERT_TRUE(PlayUntil("First demo box"));
    ASSERT_TRUE(PlayUntil("Second demo box"));  // over the first, which stays open below it
    session_.Press(GetParam());
    EXPECT_FALSE(app_->DemoPlaying());
    session_.Post(TEvent{});  // the next turn of the idle loop (every 20 ms on a terminal)
    EXPECT_FALSE(session_.Contains("First demo box"));
    EXPECT_FALSE(session_.Contains("Second demo box"));
    for (int i = 0; i < 120; ++i) {
        clock_ += 60;
        session_.Post(TEvent{});
    }
    EXPECT_FALSE(app_->DemoPlaying());
    EXPECT_EQ(app_->ModalView(), app_);  // no menu opened: the rest of the script did not play
    EXPECT_FALSE(session_.Finished());
}

INSTANTIATE_TEST_SUITE_P(Keys, DemoApp, ::testing::Values(kbEsc, kbAltX, 'a'));

}  // namespace
}  // namespace demo
