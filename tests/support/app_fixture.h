// The program headless: a session running the real application object (TOrvaApp, with its
// command table) on the program's own resource file, in a fresh current directory, with an
// injected clock and date. The test application adds one hook: cmTestSend (info: a
// TestMessage) sends a broadcast to one of the open data file's windows from inside the
// application, as the program's own commands do (each one a command of its own for the
// Plant List's Undo).
//   Start(args...)        starts the program as `dovuza args`
//   StartWithoutFile()    starts without a file argument and closes the About box and the
//                         Open dialog that follow, as a user would
//   Open(path)            opens a data file through the Open dialog
//   State()               the program state, read between steps
//   TypedBeforeCursor(t)  t stands right before the cursor, after a blank: what the
//                         focused input line shows once its text is set (the file
//                         dialog's name line, for example)
//   Listed()              the names in the Plant List, in its order
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "framework/drivers/headless_session.h"
#include "framework/history_block.h"
#include "framework/keys.h"
#include "framework/window.h"
#include "session/commands.h"
#include "session/program_state.h"
#include "store/table/layer_state.h"
#include "support/temp_dir.h"
#include "views/window_messages.h"

inline constexpr std::uint16_t cmTestSend = 2001;

struct TestMessage {
    TWindow* session::OpenDataFile::*target;  // &OpenDataFile::plantListWindow, for example
    std::uint16_t command;
    void* info;
};

class TTestOrvaApp : public app::TOrvaApp {
public:
    using app::TOrvaApp::TOrvaApp;
    void HandleEvent(TEvent& event) override {
        if (event.what == evCommand && event.command == cmTestSend) {
            const auto* m = static_cast<const TestMessage*>(event.info);
            if (State().dataFile.IsOpen()) {
                views::BeginListCommand(State().dataFile);  // each message counts as a command of its own
                message(*State().dataFile.open.*(m->target), evBroadcast, m->command, m->info);
            }
            ClearEvent(event);
            return;
        }
        app::TOrvaApp::HandleEvent(event);
    }
};

class AppFixture : public ::testing::Test {
protected:
    static TResourceFile LoadResources() {
        std::string error;
        auto r = TResourceFile::Open(ORVA_RESOURCE_FILE, &error);
        EXPECT_TRUE(r) << error;
        return std::move(*r);
    }

    void SetUp() override {
        store::table::ResetTableLayer();
        HistoryBlock().Clear();
        saved_cwd_ = platform_cwd();
        ASSERT_EQ(::chdir(dir_.Dir().c_str()), 0);
        files_.programBaseName = "dovuza";
        files_.helpFileName = dir_ / "DOVUZA.HLP";
    }
    void TearDown() override {
        if (session_) session_->Stop();
        session_.reset();
        ASSERT_EQ(::chdir(saved_cwd_.c_str()), 0);
        store::table::ResetTableLayer();
        HistoryBlock().Clear();
    }

    void Start(std::vector<std::string> args = {}, int width = 80, int height = 25, bool colors = true) {
        session_ = std::make_unique<THeadlessSession>(width, height, colors);
        session_->Start([this, args] {
            app::TOrvaAppOptions options;
            options.clock = [this] { return clock_; };
            options.today = [this] { return today_; };
            TTestOrvaApp a(session_->Driver(), resources_, files_, args, options);
            app_ = &a;
            a.Run();
            a.ShutDown();
            shutDownFailure_ = a.ShutDownFailure();
            app_ = nullptr;
        });
    }
    void StartWithoutFile(int width = 80, int height = 25, bool colors = true) {
        Start({}, width, height, colors);
        S().Press(kbEnter);  // the About box
        S().Press(kbEsc);    // the Open dialog after it
    }
    void Open(const std::string& path) {
        Command(session::cmOpen);
        S().Type(path);
        S().Press(kbEnter);
    }
    void Command(std::uint16_t command) { S().Post(TEvent::Command(command)); }
    void Send(TWindow* session::OpenDataFile::*target, std::uint16_t command, void* info) {
        TestMessage m{target, command, info};
        S().Post(TEvent::Command(cmTestSend, &m));
    }

    THeadlessSession& S() { return *session_; }
    const THeadlessSession& S() const { return *session_; }
    const session::ProgramState& State() const { return app_->State(); }
    bool Has(const std::string& cp437) const { return session_->Contains(cp437); }
    bool TypedBeforeCursor(const std::string& cp437) const {
        const auto x = static_cast<std::size_t>(session_->Cursor().x);
        const std::string row = session_->Row(session_->Cursor().y);
        return x > cp437.size() && x <= row.size() && row.compare(x - cp437.size(), cp437.size(), cp437) == 0 &&
               row[x - cp437.size() - 1] == ' ';
    }
    std::string StatusRow() const { return session_->Row(session_->Driver().Size().y - 1); }
    bool Enabled(std::uint16_t cmd) const { return app_->Commands().Has(cmd); }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        const TStringCollection& listed = State().dataFile.open->names;
        for (std::size_t i = 0; i < listed.Count(); ++i) names.push_back(listed.At(i));
        return names;
    }

    static std::string platform_cwd() {
        char buf[4096];
        return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
    }

    testing_support::TempDir dir_;
    std::string saved_cwd_;
    TResourceFile resources_ = LoadResources();
    app::ProgramFiles files_;
    std::uint32_t clock_ = 0;
    platform::Date today_{1993, 6, 1};
    std::unique_ptr<THeadlessSession> session_;
    TTestOrvaApp* app_ = nullptr;
    std::string shutDownFailure_;  // what the program left for standard error
};
