// The application headless: a session running TOrvaApp on the program's own resource
// file, in a fresh current directory (for the demo script), with an injected clock and date.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/orva_app.h"
#include "session/program_state.h"
#include "framework/drivers/headless_session.h"
#include "support/temp_dir.h"

// Runs the whole application inside a headless session, so that a test can press keys and then
// read the screen and the program state. SetUp resets the global state and moves into a temporary
// directory; the test writes the files it needs there and calls Start. Only then may it use S,
// Has, StatusRow or Enabled, which dereference session_ or app_. Clock and date are read through
// callbacks, so a change to clock_ also reaches a running application.
class AppFixture : public ::testing::Test {
protected:
    static TResourceFile LoadResources() {
        std::string error;
        auto r = TResourceFile::Open(ORVA_RESOURCE_FILE, &error);
        EXPECT_TRUE(r) << error;
        return std::move(*r);
    }

    void SetUp() override {
        session::ResetProgramState();
        saved_cwd_ = platform_cwd();
        ASSERT_EQ(::chdir(dir_.Dir().c_str()), 0);
        files_.programBaseName = "dovuza";
        files_.helpFileName = dir_ / "DOVUZA.HLP";
    }
    void TearDown() override {
        if (session_) session_->Stop();
        session_.reset();
        ASSERT_EQ(::chdir(saved_cwd_.c_str()), 0);
        session::ResetProgramState();
    }

    void Start(std::vector<std::string> args = {}, int width = 80, int height = 25, bool colors = true) {
        session_ = std::make_unique<THeadlessSession>(width, height, colors);
        session_->Start([this, args] {
            app::TOrvaAppOptions options;
            options.clock = [this] { return clock_; };
            options.today = [this] { return today_; };
            app::TOrvaApp a(session_->Driver(), resources_, files_, args, options);
            // The application is a local of this function, so app_ may be used only until Run
            // returns.
            app_ = &a;
            a.Run();
            app_ = nullptr;
        });
    }
    THeadlessSession& S() { return *session_; }
    bool Has(const std::string& cp437) const { return session_->Contains(cp437); }
    std::string StatusRow() const { return session_->Row(session_->Driver().Size().y - 1); }
    bool Enabled(std::uint16_t cmd) const { return app_->Commands().Has(cmd); }

    static std::string platform_cwd() {
        char buf[4096];
        return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
    }

    testing_support::TempDir dir_;
    std::string saved_cwd_;
    // Opened while the fixture is constructed, before SetUp changes directory, so a relative path
    // still resolves.
    TResourceFile resources_ = LoadResources();
    app::ProgramFiles files_;
    std::uint32_t clock_ = 0;
    platform::Date today_{1993, 6, 1};
    std::unique_ptr<THeadlessSession> session_;
    app::TOrvaApp* app_ = nullptr;
};
