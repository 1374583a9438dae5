// The application headless: start-up with and without a file argument, the About box
// and the Open dialog, command states, the event filter, palettes, video mode, help
// and the demo.
#include <fstream>

#include "app_fixture.h"
#include "session/command_states.h"
#include "session/commands.h"
#include "session/dbf_error_box.h"
#include "framework/desktop.h"
#include "framework/help_file.h"
#include "framework/keys.h"
#include "framework/palette.h"
#include "framework/program.h"
#include "store/table/layer_state.h"

namespace {

using namespace app;
using namespace session;

constexpr const char* kOpenTitle = "Open file";

TEST_F(AppFixture, StartWithoutArgumentShowsAboutThenOpen) {
    Start();
    EXPECT_TRUE(Has("About ORVA"));
    EXPECT_TRUE(Has("Orvantis"));
    EXPECT_TRUE(Has("Version 1.3e"));
    EXPECT_FALSE(Has("This version is getting old"));  // today is within a year of the version
    // The OK button has the focus and its context's hint shows.
    EXPECT_NE(StatusRow().find("Accept the settings in this dialog box"), std::string::npos) << S().RowUtf8(24);
    S().Press(kbEnter);
    EXPECT_FALSE(Has("About ORVA"));
    EXPECT_TRUE(Has(kOpenTitle));
    S().Press(kbEsc);
    EXPECT_FALSE(Has(kOpenTitle));
    EXPECT_FALSE(DataFileOpen);
    for (std::uint16_t cmd : kDataCommands) EXPECT_FALSE(Enabled(cmd)) << cmd;
    for (std::uint16_t cmd : kNoFileCommands) EXPECT_TRUE(Enabled(cmd)) << cmd;
    // Later About boxes lead nowhere.
    S().Post(TEvent::Command(cmAbout));
    EXPECT_TRUE(Has("About ORVA"));
    S().Press(kbEsc);
    EXPECT_FALSE(Has("About ORVA"));
    EXPECT_FALSE(Has(kOpenTitle));
    // With no window the status line shows context 0 and the program's base name.
    EXPECT_NE(StatusRow().find("F1 Help  F5 Zoom  F6 Next  F10 Menu  Alt-D Demo  Alt-X Exit"), std::string::npos)
        << S().RowUtf8(24);
    EXPECT_NE(StatusRow().find("\xB3 dovuza"), std::string::npos) << S().RowUtf8(24);
}

TEST_F(AppFixture, OldVersionShowsTheAgeNotice) {
    today_ = {1994, 5, 25};  // 366 days after May 24 1993
    Start();
    EXPECT_TRUE(Has("This version is getting old. Check"));
    EXPECT_TRUE(Has("on availability of a newer version."));
}

TEST_F(AppFixture, FileArgumentShowsNeitherAboutNorOpen) {
    Start({"plants"});  // no such file here: ignored without a message
    EXPECT_FALSE(Has("About ORVA"));
    EXPECT_FALSE(Has(kOpenTitle));
    EXPECT_EQ(DataFilePath, "plants.DBF");
    EXPECT_FALSE(DataFileOpen);
    // About from the menu: FirstAbout still leads on to Open, once.
    S().Post(TEvent::Command(cmAbout));
    S().Press(kbEnter);
    EXPECT_TRUE(Has(kOpenTitle));
    S().Press(kbEsc);
}

TEST_F(AppFixture, AboutWithAFileOpenKeepsFirstAbout) {
    Start({"x"});
    DataFileOpen = true;  // stands for an open data file until the lifecycle exists
    S().Post(TEvent::Command(cmAbout));
    S().Press(kbEnter);
    EXPECT_FALSE(Has(kOpenTitle));
    EXPECT_TRUE(FirstAbout);
    DataFileOpen = false;
}

TEST_F(AppFixture, CommandStatesFollowTheFile) {
    Start({"x"});
    SetFileCommandStates(true);
    S().RunUntilIdle();
    for (std::uint16_t cmd : kDataCommands) EXPECT_TRUE(Enabled(cmd)) << cmd;
    for (std::uint16_t cmd : kNoFileCommands) EXPECT_FALSE(Enabled(cmd)) << cmd;
    S().Press(kbF3);  // Open is disabled: nothing happens
    EXPECT_FALSE(Has(kOpenTitle));
    SetFileCommandStates(false);
    S().RunUntilIdle();
    S().Press(kbF3);
    EXPECT_TRUE(Has(kOpenTitle));
    S().Press(kbEsc);
    // Commands the program never switches stay enabled.
    for (std::uint16_t cmd : {cmChangeDir, cmAbout, cmInformation, cmColor, cmBlackWhite, cmMonochrome,
                              static_cast<std::uint16_t>(cmQuit)}) {
        EXPECT_TRUE(Enabled(cmd)) << cmd;
    }
}

TEST_F(AppFixture, EveryMenuOpensAndDataItemsAreDisabled) {
    Start({"x"});
    S().Press(kbAltF);
    EXPECT_TRUE(Has("Change dir..."));
    EXPECT_TRUE(Has("DOS shell"));
    EXPECT_NE(StatusRow().find("create a new ORVA file"), std::string::npos) << S().RowUtf8(24);
    const char* const menus[] = {"Cut Name", "Add...", "Plant name...", "Rebuild Index", "Video Mode", "About ORVA"};
    for (const char* item : menus) {
        S().Press(kbRight);
        EXPECT_TRUE(Has(item)) << item;
    }
    S().Press(kbEsc);
    S().Press(kbEsc);
}

TEST_F(AppFixture, RightClickCancelsTheDialogInFront) {
    Start();
    ASSERT_TRUE(Has("About ORVA"));
    S().Click(40, 10, mbRightButton);
    EXPECT_FALSE(Has("About ORVA"));
    EXPECT_TRUE(Has(kOpenTitle));
    S().Click(40, 10, mbRightButton);
    EXPECT_FALSE(Has(kOpenTitle));
}

TEST_F(AppFixture, PaletteCommandsRedrawInTheNewColours) {
    Start({"x"});
    const std::uint8_t desktopColour = static_cast<std::uint8_t>(DefaultAppPalette(apColor)[0]);
    EXPECT_EQ(S().AttrAt(10, 10), desktopColour);
    S().Post(TEvent::Command(cmMonochrome));
    EXPECT_EQ(S().AttrAt(10, 10), 0x70);
    EXPECT_EQ(S().AttrAt(1, 0), 0x07);  // the menu bar's normal entry in monochrome
    S().Post(TEvent::Command(cmBlackWhite));
    EXPECT_EQ(S().AttrAt(1, 0), 0x70);
    S().Post(TEvent::Command(cmColor));
    EXPECT_EQ(S().AttrAt(10, 10), desktopColour);
    EXPECT_EQ(S().AttrAt(1, 0), 0x70);
}

TEST_F(AppFixture, PalettesAreTheThreeApplicationPalettes) {
    // Entries in hexadecimal, 1 to 71.
    const char* const expected[3] = {
        "71 70 78 74 20 28 24 17 1F 1A 31 31 1E 71 1F 37 3F 3A 13 13 3E 21 3F 70 7F 7A 13 13 70 7F 7E 70 7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F 3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 38 00 37 3F 3A 13 13 30 3E 1E",
        "70 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 0F 07 0F 07 70 70 07 70 0F 70 7F 7F 70 07 70 07 0F 70 7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 07 0F 07 70 70 07 0F 70",
        "70 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 70 70 07 07 70 07 00 70 70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 07 0F 07 70 70 07 0F 70"};
    Start({"x"});
    for (int p = 0; p < 3; ++p) {
        std::string hex;
        for (char c : std::string(expected[p])) {
            if (c != ' ') hex += c;
        }
        app_->appPalette = p;
        const TPalette palette = app_->GetPalette();
        ASSERT_EQ(palette.size(), 71u) << p;
        std::string got;
        for (unsigned char b : palette) {
            char buf[3];
            std::snprintf(buf, sizeof buf, "%02X", b);
            got += buf;
        }
        EXPECT_EQ(got, hex) << p;
    }
    app_->appPalette = apColor;
}

TEST_F(AppFixture, ChangeDirOpensTheDialog) {
    Start({"x"});
    S().Press(kbAltF);
    S().Type("h");
    EXPECT_TRUE(Has("Change Directory"));
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Change Directory"));
}

TEST_F(AppFixture, VideoModeIsDisabledOnA25RowTerminal) {
    Start({"x"});
    EXPECT_FALSE(Enabled(cmVideoMode));
}

TEST_F(AppFixture, VideoModeTogglesBetweenFullHeightAnd25Rows) {
    Start({"x"}, 80, 50);
    ASSERT_TRUE(Enabled(cmVideoMode));
    EXPECT_NE(S().Row(49).find("F1 Help"), std::string::npos);  // the status line on the last row
    S().Post(TEvent::Command(cmVideoMode));
    EXPECT_NE(S().Row(24).find("F1 Help"), std::string::npos) << S().RowUtf8(24);
    EXPECT_EQ(TProgram::shadowSize.x, 2);
    S().Post(TEvent::Command(cmVideoMode));
    EXPECT_NE(S().Row(49).find("F1 Help"), std::string::npos);
    EXPECT_EQ(TProgram::shadowSize.x, 1);
    S().Post(TEvent::Command(cmVideoMode));
    EXPECT_EQ(TProgram::shadowSize.x, 2);
}

TEST_F(AppFixture, VideoModeIsDisabledWithoutColours) {
    Start({"x"}, 80, 50, false);
    EXPECT_FALSE(Enabled(cmVideoMode));
}

void WriteHelpFile(const std::string& path) {
    THelpFile file;
    THelpTopic general;
    general.contexts = {0};
    general.title = "Welcome to ORVA";
    THelpBlock text;
    text.text = "See Exit for leaving.";
    text.refs.push_back({4, 4, 65288});
    general.blocks.push_back(text);
    THelpTopic exitTopic;
    exitTopic.contexts = {65288};
    exitTopic.title = "Exit";
    file.topics = {general, exitTopic};
    std::ofstream(path, std::ios::binary) << file.Serialize();
}

TEST_F(AppFixture, HelpOpensNavigatesAndCloses) {
    WriteHelpFile(files_.helpFileName);
    Start({"x"});
    S().Press(kbF1);
    EXPECT_TRUE(Has("Welcome to ORVA"));
    EXPECT_TRUE(InHelp);
    EXPECT_NE(StatusRow().find("Esc Exit  F5 Zoom  Alt-F1 Previous"), std::string::npos) << S().RowUtf8(24);
    EXPECT_NE(StatusRow().find("HELP"), std::string::npos);
    S().Press(kbF1);  // no second help window
    S().Press(kbAltF1);
    EXPECT_TRUE(Has("Welcome to ORVA"));
    S().Press(kbTab);
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Welcome to ORVA"));
    S().Press(kbAltF1);  // back
    EXPECT_TRUE(Has("Welcome to ORVA"));
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Welcome to ORVA"));
    EXPECT_FALSE(InHelp);
    EXPECT_TRUE(app_->deskTop->Windows().empty());  // there was no second window
}

TEST_F(AppFixture, HelpFromAMenuItemOpensItsTopic) {
    WriteHelpFile(files_.helpFileName);
    Start({"x"});
    S().Press(kbAltF);
    S().Press(kbUp);  // Exit
    EXPECT_NE(StatusRow().find("quit program, return to DOS"), std::string::npos) << S().RowUtf8(24);
    S().Press(kbF1);
    EXPECT_TRUE(Has("Exit"));
    EXPECT_FALSE(Has("Welcome to ORVA"));
    S().Press(kbEsc);
    S().Press(kbEsc);
}

TEST_F(AppFixture, AltF1GoesToTheGeneralTopicAndOneClickFollowsAReference) {
    WriteHelpFile(files_.helpFileName);
    Start();  // the About box: its OK button's context has no topic here
    S().Press(kbF1);
    EXPECT_TRUE(Has("No help available in this context."));
    S().Press(kbEsc);
    S().Press(kbAltF1);
    EXPECT_TRUE(Has("Welcome to ORVA"));
    const int row = S().FindRow("See Exit for leaving.");
    ASSERT_GT(row, 0);
    const int x = static_cast<int>(S().Row(row).find("Exit"));
    S().Click(x, row);  // a single click counts as a double click in help
    EXPECT_FALSE(Has("Welcome to ORVA"));
    S().Press(kbEsc);
    EXPECT_FALSE(InHelp);
    EXPECT_TRUE(Has("About ORVA"));
}

TEST_F(AppFixture, MissingHelpFileGivesAMessage) {
    Start({"x"});
    S().Press(kbF1);
    EXPECT_TRUE(Has("Could not open help file."));
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Could not open help file."));
    EXPECT_FALSE(InHelp);
}

TEST_F(AppFixture, DemoIsDisabledWithoutAScript) {
    Start({"x"});
    EXPECT_FALSE(Enabled(cmDemo));
}

TEST_F(AppFixture, DemoPlaysItsScriptAfterConfirmation) {
    std::ofstream(dir_ / "dazuzuza.scr", std::ios::binary)
        << "T 100\r\nM Welcome to the demo\r\nK kbEsc\r\nK kbAltF\r\nK kbEsc\r\n";
    Start({"x"});
    ASSERT_TRUE(Enabled(cmDemo));
    S().Press(kbAltD);
    EXPECT_TRUE(Has("Start the self-running demo?"));
    S().Press(kbAltY);
    EXPECT_TRUE(app_->DemoPlaying());
    // Lets the clock run in steps of 60 ms until the screen shows (or stops showing) text.
    auto playUntil = [this](const std::string& text, bool shown) {
        for (int i = 0; i < 40 && Has(text) != shown; ++i) {
            clock_ += 60;
            S().Post(TEvent{});
        }
        return Has(text) == shown;
    };
    EXPECT_TRUE(playUntil("Welcome to the demo", true));
    EXPECT_TRUE(playUntil("Welcome to the demo", false));  // its Esc line closes the box
    EXPECT_TRUE(playUntil("Change dir...", true));         // Alt-F opens the File menu
    EXPECT_TRUE(playUntil("Change dir...", false));
    for (int i = 0; i < 10 && app_->DemoPlaying(); ++i) {
        clock_ += 60;
        S().Post(TEvent{});
    }
    EXPECT_FALSE(app_->DemoPlaying());
}

TEST(DBFErrorBox, ShowsTheCodeItsTextAndTheLayersMessage) {
    store::table::ResetTableLayer();
    store::table::SetErrorHalt(false);
    store::table::ReportError(210, "BAD.DBF");
    store::table::SetErrorHalt(true);
    THeadlessSession session;
    bool zero = true;
    bool shown = false;
    session.Start([&] {
        TApplication a(session.Driver());
        a.Init();
        zero = DBFError(0);
        shown = DBFError(210);
    });
    EXPECT_TRUE(session.Contains("Warning"));
    EXPECT_TRUE(session.Contains("DBFError:210 Not a dBASE data file"));
    EXPECT_TRUE(session.Contains("BAD.DBF"));
    session.Press(kbEnter);
    EXPECT_TRUE(session.Finished());
    EXPECT_FALSE(zero);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(store::table::ErrorMessage().empty());  // the message was taken
    store::table::ResetTableLayer();
}

}  // namespace
