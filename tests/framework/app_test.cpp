// The example application, headless: menus, status line, windows and message boxes.
#include <gtest/gtest.h>

#include "example/example_app.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/drivers/headless_session.h"
#include "framework/keys.h"
#include "framework/list_viewer.h"
#include "framework/string_collection.h"
#include "framework/status_line.h"
#include "framework/window.h"

namespace {

class ExampleApp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto r = TResourceFile::Open(ORVA_TEST_RESOURCES, &error);
        ASSERT_TRUE(r) << error;
        resources_ = std::move(*r);
        session_.Start([this] {
            TExampleApp a(session_.Driver(), *resources_);
            app_ = &a;
            a.Run();
            app_ = nullptr;
        });
    }
    TWindow* Front() const { return dynamic_cast<TWindow*>(app_->deskTop->current); }
    bool Has(const std::string& s) const { return session_.Contains(s); }

    std::optional<TResourceFile> resources_;
    THeadlessSession session_;
    TExampleApp* app_ = nullptr;
};

TEST_F(ExampleApp, StartsWithMenuBarWindowsAndStatusLine) {
    EXPECT_NE(session_.Row(0).find("File"), std::string::npos);
    EXPECT_NE(session_.Row(0).find("Window"), std::string::npos);
    EXPECT_TRUE(Has("Window 1"));
    EXPECT_TRUE(Has("Window 2"));
    // Window 2 is in front: the status line shows the window items and its hint.
    const std::string status = session_.Row(24);
    EXPECT_NE(status.find("F5 Zoom"), std::string::npos) << session_.RowUtf8(24);
    EXPECT_NE(status.find("\xB3 Press \"F6\" for the next window"), std::string::npos) << session_.RowUtf8(24);
}

TEST_F(ExampleApp, F10OpensTheMenuAndArrowsMoveThroughIt) {
    session_.Press(kbF10);
    EXPECT_NE(session_.Row(24).find("System"), std::string::npos) << session_.RowUtf8(24);  // hint of "≡"
    session_.Press(kbRight);
    session_.Press(kbDown);
    EXPECT_TRUE(Has("Open window"));
    EXPECT_TRUE(Has("Alt-M"));
    EXPECT_NE(session_.Row(24).find("Open another window"), std::string::npos);
    session_.Press(kbDown);
    EXPECT_NE(session_.Row(24).find("Show a message box"), std::string::npos);
    session_.Press(kbEsc);
    EXPECT_FALSE(Has("Open window"));
    session_.Press(kbEsc);
    EXPECT_NE(session_.Row(24).find("Press \"F6\""), std::string::npos);
}

TEST_F(ExampleApp, OneEscLeavesAMenuOpenedByItsAltLetter) {
    const std::string desktopHint = "Press \"F6\"";
    session_.Press(kbAltF);
    ASSERT_TRUE(Has("Open window"));
    session_.Press(kbEsc);
    EXPECT_FALSE(Has("Open window"));
    EXPECT_NE(session_.Row(24).find(desktopHint), std::string::npos) << session_.RowUtf8(24);
    // Moved on to the next box first: still one Esc.
    session_.Press(kbAltF);
    session_.Press(kbRight);
    ASSERT_TRUE(Has("Size/move"));
    session_.Press(kbEsc);
    EXPECT_FALSE(Has("Size/move"));
    EXPECT_NE(session_.Row(24).find(desktopHint), std::string::npos) << session_.RowUtf8(24);
    // A submenu's Esc goes back to its parent box.
    session_.Press(kbAltW);
    session_.Type("p");
    ASSERT_TRUE(Has("Monochrome"));
    session_.Press(kbEsc);
    EXPECT_FALSE(Has("Monochrome"));
    EXPECT_TRUE(Has("Size/move"));
    session_.Press(kbEsc);
    EXPECT_FALSE(Has("Size/move"));
    EXPECT_NE(session_.Row(24).find(desktopHint), std::string::npos) << session_.RowUtf8(24);
}

TEST_F(ExampleApp, MenuItemChosenByHotLetterRunsItsCommand) {
    session_.Press(kbAltF);
    EXPECT_TRUE(Has("Open window"));
    session_.Type("o");
    EXPECT_TRUE(Has("Window 3"));
    EXPECT_FALSE(Has("Open window"));
}

TEST_F(ExampleApp, MenuByMouse) {
    const int fileX = static_cast<int>(session_.Row(0).find("File"));
    session_.Click(fileX, 0);
    const int row = session_.FindRow("Open window");
    ASSERT_GT(row, 0);
    const int x = static_cast<int>(session_.Row(row).find("Open window"));
    session_.Click(x, row);
    EXPECT_TRUE(Has("Window 3"));
    EXPECT_FALSE(Has("Open window"));
    // A click outside closes an open menu without a command.
    session_.Click(fileX, 0);
    session_.Click(70, 20);
    EXPECT_FALSE(Has("Open window"));
    EXPECT_FALSE(Has("Window 4"));
}

TEST_F(ExampleApp, DisabledCommandsDoNotFire) {
    app_->DisableCommand(cmOpenWindow);
    session_.RunUntilIdle();
    session_.Press(kbF3);  // the shortcut of the disabled item
    EXPECT_FALSE(Has("Window 3"));
    session_.Press(kbAltF);
    session_.Type("o");    // its hot letter
    session_.Press(kbEnter);
    EXPECT_FALSE(Has("Window 3"));
    session_.Press(kbEsc);
    session_.Press(kbEsc);
    app_->EnableCommand(cmOpenWindow);
    session_.Press(kbF3);
    EXPECT_TRUE(Has("Window 3"));
}

TEST_F(ExampleApp, WindowCommandsFollowTheFocusedWindow) {
    EXPECT_TRUE(app_->Commands().Has(cmZoom));
    session_.Press(kbAltF3);
    session_.Press(kbAltF3);
    EXPECT_FALSE(Has("Window 1"));
    EXPECT_FALSE(app_->Commands().Has(cmZoom));
    // With no window the status line shows context 0 and its hint.
    EXPECT_NE(session_.Row(24).find("F3 Open"), std::string::npos) << session_.RowUtf8(24);
    EXPECT_NE(session_.Row(24).find("EXAMPLE"), std::string::npos);
}

TEST_F(ExampleApp, NextAndPreviousWindow) {
    EXPECT_EQ(Front()->title, "Window 2");
    session_.Press(kbF6);
    EXPECT_EQ(Front()->title, "Window 1");
    session_.Press(kbF6);
    EXPECT_EQ(Front()->title, "Window 2");
    session_.Press(kbShiftF6);
    EXPECT_EQ(Front()->title, "Window 1");
    session_.Press(kbAlt2);
    EXPECT_EQ(Front()->title, "Window 2");
}

// Shift-F6 sends the front window behind the other windows, never behind the desktop's
// background, so that it stays in sight where the others leave it uncovered.
TEST_F(ExampleApp, PreviousWindowStaysInFrontOfTheBackground) {
    session_.Press(kbShiftF6);
    EXPECT_EQ(Front()->title, "Window 1");
    const std::vector<TView*> views = app_->deskTop->Subviews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_NE(dynamic_cast<TBackground*>(views.front()), nullptr);
    // Window 2's right edge, which Window 1 does not cover, is still drawn.
    EXPECT_NE(session_.CharAt(47, 10), TDeskTop::kDefaultPattern);
    session_.Press(kbShiftF6);
    EXPECT_EQ(Front()->title, "Window 2");
}

// The wheel reaches a list in a window on the desktop, not only one in a modal dialog.
TEST_F(ExampleApp, WheelScrollsAListInAWindowOnTheDesktop) {
    TStringCollection names;
    for (int i = 0; i < 40; ++i) names.Insert("Name " + std::to_string(100 + i));
    session_.Post(TEvent::Command(cmOpenWindow));
    TListBox* list = Front()->Insert(std::make_unique<TListBox>(TRect(1, 1, 20, 8), nullptr));
    list->NewList(&names);
    TEvent wheel = TEvent::Mouse(evMouseWheel, list->MakeGlobal(TPoint{2, 2}), 0);
    wheel.mouse.wheel = 1;
    session_.Post(wheel);
    EXPECT_EQ(list->topItem, 3);
}

TEST_F(ExampleApp, KeyboardMoveAndResize) {
    TWindow* w = Front();
    const TRect before = w->GetBounds();
    session_.Press(kbCtrlF5);
    EXPECT_NE(session_.Row(24).find("Move"), std::string::npos);       // context 1 while dragging
    EXPECT_NE(session_.Row(24).find("RESIZE/MOVE"), std::string::npos);
    session_.Press(kbRight);
    session_.Press(kbDown);
    session_.Press(kbRight, kbShift);
    session_.Press(kbEnter);
    EXPECT_EQ(w->origin, (before.a + TPoint{1, 1}));
    EXPECT_EQ(w->size, (before.Size() + TPoint{1, 0}));
    // Esc puts the window back where the drag began.
    session_.Press(kbCtrlF5);
    session_.Press(kbLeft);
    session_.Press(kbEsc);
    EXPECT_EQ(w->origin, (before.a + TPoint{1, 1}));
}

TEST_F(ExampleApp, MouseMoveResizeAndZoom) {
    TWindow* w = Front();
    const TPoint g = w->MakeGlobal(TPoint{0, 0});
    // Drag the title bar three cells right and two down.
    session_.MouseDown(g.x + 10, g.y);
    session_.MouseMove(g.x + 13, g.y + 2);
    session_.MouseUp(g.x + 13, g.y + 2);
    EXPECT_EQ(w->MakeGlobal(TPoint{0, 0}), (g + TPoint{3, 2}));
    // Drag the resize corner.
    const TPoint corner = w->MakeGlobal(w->size - TPoint{1, 1});
    const TPoint size = w->size;
    session_.MouseDown(corner.x, corner.y);
    session_.MouseMove(corner.x + 4, corner.y + 1);
    session_.MouseUp(corner.x + 4, corner.y + 1);
    EXPECT_EQ(w->size, (size + TPoint{4, 1}));
    // The zoom icon fills the desktop; F5 restores.
    const TPoint zoom = w->MakeGlobal(TPoint{w->size.x - 4, 0});
    session_.Click(zoom.x, zoom.y);
    EXPECT_EQ(w->size, app_->deskTop->size);
    session_.Press(kbF5);
    EXPECT_EQ(w->size, (size + TPoint{4, 1}));
}

TEST_F(ExampleApp, ClickSelectsAWindowAndTheCloseIconClosesIt) {
    session_.Click(3, 2);  // inside Window 1, clear of Window 2
    EXPECT_EQ(Front()->title, "Window 1");
    const TPoint close = Front()->MakeGlobal(TPoint{3, 0});
    session_.Click(close.x, close.y);
    EXPECT_FALSE(Has("Window 1"));
}

TEST_F(ExampleApp, MessageBoxRunsModallyAndReturnsTheButton) {
    session_.Press(kbAltM);
    EXPECT_TRUE(Has("Information"));
    const int row = session_.FindRow("Hello from the example.");
    ASSERT_GT(row, 0);
    // Character 3 centres the text in the box (40 wide, text area 35 from column 3).
    const std::string line = session_.Row(row);
    const auto start = line.find("Hello");
    const auto boxLeft = line.find('\xBA');
    EXPECT_EQ(start - (boxLeft + 3), (35 - 23) / 2u);
    // The menu bar does not react while the box is modal.
    session_.Press(kbF10);
    EXPECT_FALSE(Has("Open window"));
    session_.Press(kbTab);
    session_.Press(kbEnter);  // Enter presses the focused button (Tab moved to Cancel)
    EXPECT_FALSE(Has("Information"));
    EXPECT_EQ(app_->lastMessageResult, cmCancel);
    session_.Press(kbAltM);
    session_.Press(kbEnter);
    EXPECT_EQ(app_->lastMessageResult, cmOK);
    session_.Press(kbAltM);
    session_.Press(kbEsc);
    EXPECT_EQ(app_->lastMessageResult, cmCancel);
}

// Alt-X does nothing inside a modal dialog, so the status line leaves it out there.
TEST_F(ExampleApp, ModalDialogsStatusLineLeavesOutAltX) {
    session_.Press(kbAltF3);
    session_.Press(kbAltF3);
    EXPECT_NE(session_.Row(24).find("Alt-X Exit"), std::string::npos) << session_.RowUtf8(24);
    session_.Press(kbAltM);
    ASSERT_TRUE(Has("Information"));
    EXPECT_EQ(session_.Row(24).find("Alt-X Exit"), std::string::npos) << session_.RowUtf8(24);
    EXPECT_NE(session_.Row(24).find("F10 Menu"), std::string::npos) << session_.RowUtf8(24);
    session_.Press(kbEsc);
    EXPECT_NE(session_.Row(24).find("Alt-X Exit"), std::string::npos) << session_.RowUtf8(24);
}

TEST_F(ExampleApp, AltXQuits) {
    session_.Press(kbAltX);
    EXPECT_TRUE(session_.Finished());
}

TEST_F(ExampleApp, PaletteSwitchRedrawsInMonochrome) {
    EXPECT_EQ(session_.AttrAt(10, 0), 0x70);            // menu bar, colour
    EXPECT_EQ(session_.AttrAt(0, 12), 0x71);            // desktop, colour
    session_.Press(kbAltW);
    session_.Type("p");
    session_.Type("m");
    EXPECT_EQ(session_.AttrAt(0, 20), 0x70);            // desktop, monochrome
    EXPECT_EQ(app_->appPalette, apMonochrome);
}

// A terminal whose user asked for no colours (NO_COLOR) starts in the black-and-white
// palette; one without colours in the monochrome one.
TEST(ExampleAppStart, NoColoursAskedForGiveTheBlackAndWhitePalette) {
    std::string error;
    auto resources = TResourceFile::Open(ORVA_TEST_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    for (const bool colors : {true, false}) {
        THeadlessSession session(80, 25, colors);
        session.Driver().SetBlackAndWhite(true);
        int palette = -1;
        session.Start([&] {
            TExampleApp a(session.Driver(), *resources);
            palette = a.appPalette;
            a.Run();
        });
        EXPECT_EQ(palette, colors ? apBlackWhite : apMonochrome);
        EXPECT_EQ(session.AttrAt(0, 12), 0x70);  // the desktop, 0x71 in colour
        session.Press(kbAltX);
    }
}

TEST_F(ExampleApp, ChangingRowsKeepsAPaletteChosenApartFromTheMode) {
    session_.Driver().Resize(80, 40);
    app_->appPalette = apBlackWhite;
    app_->Redraw();
    session_.RunUntilIdle();
    const std::uint8_t desktop = session_.AttrAt(0, 20);
    for (int toggle = 0; toggle < 2; ++toggle) {
        app_->SetScreenMode(app_->screenMode ^ smFont8x8);
        session_.RunUntilIdle();
        EXPECT_EQ(app_->appPalette, apBlackWhite);
        EXPECT_EQ(session_.AttrAt(0, 20), desktop);
    }
    // A change of the video kind still selects its palette.
    app_->SetScreenMode(static_cast<std::uint16_t>((app_->screenMode & smFont8x8) | smMono));
    EXPECT_EQ(app_->appPalette, apMonochrome);
}

// Started on 25 rows, the screen follows the terminal as it grows; once 25 rows are
// chosen it keeps them through resizes until full height is chosen again.
TEST_F(ExampleApp, TheScreenFollowsTheTerminalUnless25RowsWereChosen) {
    session_.Driver().Resize(100, 40);
    session_.RunUntilIdle();
    EXPECT_EQ(session_.Row(0).size(), 100u);
    EXPECT_NE(session_.Row(39).find("F5 Zoom"), std::string::npos) << session_.RowUtf8(39);
    EXPECT_NE(session_.Row(0).find("File"), std::string::npos);
    app_->SetScreenMode(static_cast<std::uint16_t>(app_->screenMode & ~smFont8x8));
    session_.RunUntilIdle();
    EXPECT_NE(session_.Row(24).find("F5 Zoom"), std::string::npos);
    session_.Driver().Resize(100, 45);
    session_.RunUntilIdle();
    EXPECT_NE(session_.Row(24).find("F5 Zoom"), std::string::npos);
    app_->SetScreenMode(app_->screenMode | smFont8x8);
    session_.RunUntilIdle();
    EXPECT_NE(session_.Row(44).find("F5 Zoom"), std::string::npos);
}

// A shrinking terminal moves the windows back inside and keeps their order.
TEST(TerminalShrink, KeepsTheWindowsOrder) {
    std::string error;
    auto resources = TResourceFile::Open(ORVA_TEST_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    THeadlessSession session(200, 60);
    TExampleApp* app = nullptr;
    session.Start([&] {
        TExampleApp a(session.Driver(), *resources);
        a.deskTop->Insert(std::make_unique<TWindow>(TRect(150, 40, 190, 55), "Far", 3));
        app = &a;
        a.Run();
        app = nullptr;
    });
    session.Press(kbAlt1);
    session.Driver().Resize(80, 25);
    session.RunUntilIdle();
    std::vector<std::string> titles;
    for (TView* v : app->deskTop->Windows()) titles.push_back(static_cast<TWindow*>(v)->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Window 2", "Far", "Window 1"}));
    EXPECT_TRUE(session.Contains("Far"));
    session.Stop();
}

// Growing a window from the keyboard stops at the desktop's edge.
TEST_F(ExampleApp, KeyboardGrowStopsAtTheScreenEdge) {
    session_.Press(kbCtrlF5);
    for (int i = 0; i < 60; ++i) session_.Press(kbRight, kbShift);
    for (int i = 0; i < 30; ++i) session_.Press(kbDown, kbShift);
    session_.Press(kbEnter);
    const TRect r = Front()->GetBounds();
    EXPECT_EQ(r.b.x, app_->deskTop->size.x);
    EXPECT_EQ(r.b.y, app_->deskTop->size.y);
}

// Going back to 25 rows on a taller terminal blanks the rows below the screen (normal
// attribute) instead of leaving the full-height screen's rows there.
TEST_F(ExampleApp, TheRowsBelowA25RowScreenAreBlank) {
    session_.Driver().Resize(80, 50);
    app_->SetScreenMode(app_->screenMode | smFont8x8);
    session_.RunUntilIdle();
    ASSERT_NE(session_.Row(49).find("F5 Zoom"), std::string::npos);
    app_->SetScreenMode(static_cast<std::uint16_t>(app_->screenMode & ~smFont8x8));
    session_.RunUntilIdle();
    EXPECT_NE(session_.Row(24).find("F5 Zoom"), std::string::npos);
    for (int y = 25; y < 50; ++y) {
        ASSERT_EQ(session_.Row(y), std::string(80, ' ')) << y;
        ASSERT_EQ(session_.AttrAt(79, y), 0x07) << y;
    }
}

// An application that shows help the usual way: from its GetEvent filter, as a modal
// view on the desktop titled with the help context in force.
class THelpingApp : public TExampleApp {
public:
    using TExampleApp::TExampleApp;
    void GetEvent(TEvent& event) override {
        TExampleApp::GetEvent(event);
        if (event.what == evKeyDown && event.keyCode == kbF1) {
            ClearEvent(event);
            TDialog help(TRect(0, 0, 40, 10), "Help " + std::to_string(GetHelpCtx()));
            deskTop->ExecView(help);
        }
    }
};

TEST(HelpFromAMenu, ShowsTheItemsHelpWithNoMenuBoxOverIt) {
    auto resources = TResourceFile::Open(ORVA_TEST_RESOURCES, nullptr);
    ASSERT_TRUE(resources);
    THeadlessSession session;
    session.Start([&] {
        THelpingApp app(session.Driver(), *resources);
        app.Run();
    });
    session.Press(kbAltF);
    session.Press(kbDown);  // "Message...", help context 1058
    session.Press(kbF1);
    EXPECT_NE(session.Row(1).find("Help 1058"), std::string::npos) << session.Text();
    EXPECT_FALSE(session.Contains("Open window")) << session.Text();
    session.Press(kbEsc);  // closes help; the menu has ended with it
    EXPECT_FALSE(session.Contains("Help 1058"));
    EXPECT_FALSE(session.Contains("Open window"));
    EXPECT_NE(session.Row(24).find("Press \"F6\""), std::string::npos) << session.RowUtf8(24);
    session.Press(kbAltX);
    EXPECT_TRUE(session.Finished());
}

}  // namespace
