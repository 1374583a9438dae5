// The application headless: start-up with and without a file argument, the About box
// and the Open dialog, command states, the event filter, palettes, video mode, help
// and the demo.
#include <filesystem>
#include <fstream>

#include "framework/desktop.h"
#include "framework/help_file.h"
#include "framework/keys.h"
#include "framework/palette.h"
#include "framework/program.h"
#include "session/command_states.h"
#include "session/commands.h"
#include "session/dbf_error_box.h"
#include "store/plant_fixture.h"
#include "store/table/layer_state.h"
#include "support/app_fixture.h"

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
    EXPECT_FALSE(State().dataFile.IsOpen());
    for (std::uint16_t cmd : CommandsEnabledWith(true)) EXPECT_FALSE(Enabled(cmd)) << cmd;
    for (std::uint16_t cmd : CommandsEnabledWith(false)) EXPECT_TRUE(Enabled(cmd)) << cmd;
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

TEST_F(AppFixture, AMissingStartUpFileIsReportedThenAboutAndOpenFollow) {
    Start({"plnts"});  // no such file here
    EXPECT_TRUE(Has("plnts.DBF")) << S().Text();
    EXPECT_TRUE(Has("was not found."));
    EXPECT_FALSE(Has("About ORVA"));
    S().Press(kbEnter);
    EXPECT_FALSE(Has("was not found."));
    EXPECT_TRUE(Has("About ORVA"));
    S().Press(kbEnter);
    EXPECT_TRUE(Has(kOpenTitle));
    S().Press(kbEsc);
    EXPECT_FALSE(State().dataFile.IsOpen());
    // Later About boxes say nothing more and lead nowhere.
    S().Post(TEvent::Command(cmAbout));
    EXPECT_FALSE(Has("was not found."));
    S().Press(kbEnter);
    EXPECT_FALSE(Has(kOpenTitle));
}

// The command line gives names as the disk spells them (UTF-8); the box shows them as the
// program's text, the character without a CP437 form as its stand-in.
TEST_F(AppFixture, AMissingStartUpFileIsNamedInTheProgramsText) {
    Start({"Jard\u00edn\u00d7"});  // Jardín×
    EXPECT_TRUE(Has("Jard\xA1n\xA8.DBF")) << S().Text();
    EXPECT_TRUE(Has("was not found."));
}

TEST_F(AppFixture, AboutWithAFileOpenKeepsFirstAbout) {
    store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}});
    Start({"plants"});
    ASSERT_TRUE(State().dataFile.IsOpen());
    S().Post(TEvent::Command(cmAbout));
    S().Press(kbEnter);
    EXPECT_FALSE(Has(kOpenTitle));
    EXPECT_TRUE(State().firstAbout);
}

TEST_F(AppFixture, CommandStatesFollowTheFile) {
    StartWithoutFile();
    SetFileCommandStates(true);
    S().RunUntilIdle();
    for (std::uint16_t cmd : CommandsEnabledWith(true)) EXPECT_TRUE(Enabled(cmd)) << cmd;
    for (std::uint16_t cmd : CommandsEnabledWith(false)) EXPECT_FALSE(Enabled(cmd)) << cmd;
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

TEST_F(AppFixture, AQuitFromOutsideKeepsAFailedListsSaveForStandardError) {
    store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}});
    Start({"plants"});
    ASSERT_TRUE(State().dataFile.IsOpen());
    std::filesystem::create_directory(dir_ / "PLANTS.HST.$$$");  // the lists cannot be written
    S().Driver().RequestQuit();  // as SIGTERM and SIGHUP do
    for (int i = 0; i < 5 && !S().Finished(); ++i) S().RunUntilIdle();  // it is seen at the next event
    ASSERT_TRUE(S().Finished());
    EXPECT_NE(shutDownFailure_.find("Could not create"), std::string::npos) << shutDownFailure_;
    EXPECT_NE(shutDownFailure_.find("PLANTS.HST"), std::string::npos) << shutDownFailure_;
}

// Alt-X shows the failure in a box; the program still ends with it kept for its exit status.
TEST_F(AppFixture, AnOrdinaryQuitKeepsAFailedListsSaveForTheExitStatus) {
    store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}});
    Start({"plants"});
    ASSERT_TRUE(State().dataFile.IsOpen());
    std::filesystem::create_directory(dir_ / "PLANTS.HST.$$$");  // the lists cannot be written
    Command(cmQuit);
    S().RunUntilIdle();
    EXPECT_TRUE(Has("Could not create")) << S().Text();
    S().Press(kbEnter);
    for (int i = 0; i < 5 && !S().Finished(); ++i) S().RunUntilIdle();
    ASSERT_TRUE(S().Finished());
    EXPECT_NE(shutDownFailure_.find("PLANTS.HST"), std::string::npos) << shutDownFailure_;
}

TEST_F(AppFixture, EveryMenuOpensAndDataItemsAreDisabled) {
    StartWithoutFile();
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

TEST_F(AppFixture, TheEditMenuLettersOpenLoadAndSaveList) {
    store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}});
    Start({"plants"});
    ASSERT_TRUE(State().dataFile.IsOpen());
    Command(cmShowAllNames);  // Save list needs a name to save
    for (const auto& [letter, title] : {std::pair{"o", "Open list file"}, std::pair{"v", "Save list file as"}}) {
        S().Press(kbAltE);
        S().Type(letter);
        EXPECT_TRUE(Has(title)) << letter << "\n" << S().Text();
        S().Press(kbEsc);
    }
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
    StartWithoutFile();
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
    StartWithoutFile();
    // What the user sees of each palette (colour, black and white, monochrome), by entry.
    const struct { std::size_t entry; std::uint8_t colour, blackWhite, mono; const char* what; } seen[] = {
        {1, 0x71, 0x70, 0x70, "desktop"},
        {2, 0x70, 0x70, 0x07, "menu item"},
        {5, 0x20, 0x07, 0x70, "chosen menu item"},
        {8, 0x17, 0x07, 0x07, "blue window frame"},
        {32, 0x70, 0x70, 0x70, "dialog frame"},
        {41, 0x20, 0x07, 0x07, "button"},
        {43, 0x2F, 0x0F, 0x0F, "focused button"},
        {50, 0x1F, 0x0F, 0x07, "input line"},
        {58, 0x2F, 0x70, 0x70, "focused list item"},
        {64, 0x37, 0x07, 0x07, "help window frame"},
    };
    // Pairs of entries a user must be able to tell apart in every palette.
    const struct { std::size_t a, b; const char* what; } apart[] = {
        {2, 5, "menu item and chosen menu item"},
        {41, 43, "button and focused button"},
        {57, 58, "list item and focused list item"},
        {37, 50, "static text and input line"},
    };
    for (int p : {apColor, apBlackWhite, apMonochrome}) {
        app_->appPalette = p;
        const TPalette palette = app_->GetPalette();
        ASSERT_EQ(palette.size(), 71u) << p;
        const auto at = [&palette](std::size_t entry) { return static_cast<std::uint8_t>(palette[entry - 1]); };
        for (const auto& s : seen) {
            const std::uint8_t want = p == apColor ? s.colour : p == apBlackWhite ? s.blackWhite : s.mono;
            EXPECT_EQ(at(s.entry), want) << "palette " << p << ", " << s.what;
        }
        for (const auto& pair : apart) EXPECT_NE(at(pair.a), at(pair.b)) << "palette " << p << ", " << pair.what;
    }
    app_->appPalette = apColor;
}

TEST_F(AppFixture, ChangeDirOpensTheDialog) {
    StartWithoutFile();
    S().Press(kbAltF);
    S().Type("h");
    EXPECT_TRUE(Has("Change Directory"));
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Change Directory"));
}

TEST_F(AppFixture, VideoModeIsDisabledOnA25RowTerminal) {
    StartWithoutFile();
    EXPECT_FALSE(Enabled(cmVideoMode));
}

TEST_F(AppFixture, VideoModeTogglesBetweenFullHeightAnd25Rows) {
    StartWithoutFile(80, 50);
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
    StartWithoutFile(80, 50, false);
    EXPECT_FALSE(Enabled(cmVideoMode));
}

// Started on 25 rows, the screen grows with the terminal and Video Mode is judged again
// at every resize.
TEST_F(AppFixture, VideoModeIsJudgedAgainAtEveryResize) {
    StartWithoutFile();
    S().Driver().Resize(80, 50);
    S().RunUntilIdle();
    EXPECT_TRUE(Enabled(cmVideoMode));
    EXPECT_NE(S().Row(49).find("F1 Help"), std::string::npos) << S().RowUtf8(49);
    S().Driver().Resize(80, 30);
    S().RunUntilIdle();
    EXPECT_FALSE(Enabled(cmVideoMode));
    EXPECT_NE(S().Row(29).find("F1 Help"), std::string::npos) << S().RowUtf8(29);
}

// 25 rows chosen, then a terminal too low for Video Mode: there is no way back through the
// menu, so the screen follows the terminal again.
TEST_F(AppFixture, LosingVideoModeEndsThe25RowChoice) {
    StartWithoutFile(80, 50);
    S().Post(TEvent::Command(cmVideoMode));
    ASSERT_NE(S().Row(24).find("F1 Help"), std::string::npos) << S().RowUtf8(24);
    S().Driver().Resize(80, 60);
    S().RunUntilIdle();
    EXPECT_NE(S().Row(24).find("F1 Help"), std::string::npos) << S().RowUtf8(24);  // still the user's choice
    S().Driver().Resize(80, 30);
    S().RunUntilIdle();
    EXPECT_FALSE(Enabled(cmVideoMode));
    EXPECT_NE(S().Row(29).find("F1 Help"), std::string::npos) << S().RowUtf8(29);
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
    StartWithoutFile();
    S().Press(kbF1);
    EXPECT_TRUE(Has("Welcome to ORVA"));
    EXPECT_TRUE(State().inHelp);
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
    EXPECT_FALSE(State().inHelp);
    EXPECT_TRUE(app_->deskTop->Windows().empty());  // there was no second window
}

TEST_F(AppFixture, HelpFromAMenuItemOpensItsTopic) {
    WriteHelpFile(files_.helpFileName);
    StartWithoutFile();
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
    EXPECT_FALSE(State().inHelp);
    EXPECT_TRUE(Has("About ORVA"));
}

TEST_F(AppFixture, MissingHelpFileGivesAMessage) {
    StartWithoutFile();
    S().Press(kbF1);
    EXPECT_TRUE(Has("Could not open help file."));
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Could not open help file."));
    EXPECT_FALSE(State().inHelp);
}

TEST_F(AppFixture, DemoIsDisabledWithoutAScript) {
    StartWithoutFile();
    EXPECT_FALSE(Enabled(cmDemo));
}

TEST_F(AppFixture, DemoPlaysItsScriptAfterConfirmation) {
    std::ofstream(dir_ / "dazuzuza.scr", std::ios::binary)
        << "T 100\r\nM Welcome to the demo\r\nK kbEsc\r\nK kbAltF\r\nK kbEsc\r\n";
    StartWithoutFile();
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

// The script the program ships with, on the program's own help file: it plays to its last
// line and leaves the desktop as it found it.
TEST_F(AppFixture, TheShippedDemoPlaysToItsEnd) {
    std::filesystem::copy_file(ORVA_DEMO_SCRIPT, dir_ / "DAZUZUZA.SCR");
    files_.helpFileName = ORVA_HELP_FILE;
    StartWithoutFile();
    S().Press(kbAltD);
    S().Press(kbAltY);
    ASSERT_TRUE(app_->DemoPlaying());
    bool welcomed = false;
    bool lastMessage = false;
    for (int i = 0; i < 2000 && app_->DemoPlaying(); ++i) {
        clock_ += 250;
        S().Post(TEvent{});
        welcomed = welcomed || Has("Welcome to ORVA, the plant");
        lastMessage = lastMessage || Has("Enjoy ORVA!");
    }
    EXPECT_FALSE(app_->DemoPlaying());
    EXPECT_TRUE(welcomed);
    EXPECT_TRUE(lastMessage);
    EXPECT_EQ(app_->ModalView(), app_) << S().Text();
    EXPECT_FALSE(State().inHelp);
    EXPECT_FALSE(S().Finished());
}

TEST(DBFErrorBox, ShowsTheCodeItsTextAndTheLayersMessage) {
    store::table::ResetTableLayer();
    store::table::SetErrorHalt(false);
    store::table::ReportError(store::table::kNotDbase, "BAD.DBF");
    store::table::SetErrorHalt(true);
    THeadlessSession session;
    bool zero = true;
    bool shown = false;
    session.Start([&] {
        TApplication a(session.Driver());
        a.Init();
        zero = DBFError(0);
        shown = DBFError(store::table::kNotDbase);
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
