// Views, groups and the program headless: modal runs, event order, broadcasts,
// focus, palettes and drawing.
#include <gtest/gtest.h>

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/drivers/headless_session.h"
#include "framework/keys.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "framework/window.h"

namespace {

// A view that records what reaches it.
class TRecorder : public TView {
public:
    explicit TRecorder(const TRect& r, std::vector<std::string>* log, std::string name)
        : TView(r), log_(log), name_(std::move(name)) {
        // Without ofSelectable the window could not make the view current, and Tab would have
        // nothing to move to; without evBroadcast in the mask, broadcasts would not be delivered
        // to it.
        options |= ofSelectable;
        eventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        // The base class runs first, so an event it clears is not logged below.
        TView::HandleEvent(e);
        // The key code is logged in decimal: F2 is 0x3C00, so view a writes "a:key 15360". The
        // event is left uncleared, which lets the window act on Tab afterwards.
        if (e.what == evKeyDown) log_->push_back(name_ + ":key " + std::to_string(e.keyCode));
        if (e.what == evCommand) log_->push_back(name_ + ":cmd " + std::to_string(e.command));
        // Other broadcast commands leave no entry, so the expected logs hold just the command 900
        // that a test sends.
        if (e.what == evBroadcast && e.command == 900) {
            log_->push_back(name_ + ":broadcast");
            // Clearing the event ends the broadcast here and makes this view the one that
            // message() returns.
            if (name_ == "b") ClearEvent(e);
        }
    }
    // A palette of one entry: colour 1 of this view is looked up as entry 2 of its owner.
    TPalette GetPalette() const override { return "\x02"; }

private:
    // Not owned. The log belongs to the test body and has to live as long as events can still
    // reach this view.
    std::vector<std::string>* log_;
    std::string name_;
};

// Fixture that runs a test's code inside an application on the session's thread, while the test
// body plays the user. Run returns when fn has ended or waits for input, so a modal view or
// app.Run() may still be active when the test goes on. What fn captures by reference must then
// outlive the application: session_ is a fixture member and is destroyed after the test body's
// locals.
class Views : public ::testing::Test {
protected:
    // Runs fn on the application's thread with a plain application in place.
    void Run(const std::function<void(TApplication&)>& fn) {
        // fn is captured by copy because the lambda can still be running after Run has returned
        // and its parameter is gone.
        session_.Start([this, fn] {
            TApplication app(session_.Driver());
            app.Init();
            app_ = &app;
            fn(app);
            app_ = nullptr;
        });
    }
    THeadlessSession session_;
    TApplication* app_ = nullptr;
};

TEST_F(Views, ExecViewReturnsTheEndingCommand) {
    std::uint16_t result = 0;
    bool done = false;
    Run([&](TApplication& app) {
        TDialog d(TRect(10, 5, 50, 15), "Question");
        d.Insert(std::make_unique<TButton>(TRect(3, 6, 13, 8), "~Y~es", cmYes, bfDefault));
        d.Insert(std::make_unique<TButton>(TRect(15, 6, 25, 8), "~N~o", cmNo, bfNormal));
        // Blocks in the dialog's modal loop until a command ends it, so done stays false until a
        // button is chosen.
        result = app.deskTop->ExecView(d);
        done = true;
    });
    EXPECT_TRUE(session_.Contains("Question"));
    EXPECT_FALSE(done);
    // Alt-N picks the button whose letter is marked in "~N~o". Press returns after the key has
    // been handled, so the results can be read straight away.
    session_.Press(kbAltN);
    EXPECT_TRUE(done);
    EXPECT_EQ(result, cmNo);
}

TEST_F(Views, DialogButtonsByMouseSpaceAndTab) {
    std::vector<std::uint16_t> results;
    Run([&](TApplication& app) {
        // Two dialogs in turn: the first is answered with the mouse, and the second opens only
        // then, for the keyboard.
        for (int i = 0; i < 2; ++i) {
            TDialog d(TRect(10, 5, 50, 15), "Q");
            d.Insert(std::make_unique<TButton>(TRect(3, 6, 13, 8), "~Y~es", cmYes, bfDefault));
            d.Insert(std::make_unique<TButton>(TRect(15, 6, 25, 8), "~N~o", cmNo, bfNormal));
            results.push_back(app.deskTop->ExecView(d));
        }
    });
    // The No button: dialog at desktop (10,5) = screen (10,6); button at (15,6) in the dialog.
    session_.Click(10 + 17, 6 + 6);
    // The second dialog starts on Yes; one Tab moves to No, and the space presses it.
    session_.Press(kbTab);
    session_.Type(" ");
    EXPECT_EQ(results, (std::vector<std::uint16_t>{cmNo, cmNo}));
}

TEST_F(Views, PutEventComesBeforeWaitingInput) {
    std::vector<TEvent> seen;
    Run([&](TApplication& app) {
        session_.Driver().Push(TEvent::Key(kbF2));
        session_.Driver().Push(TEvent::Mouse(evMouseDown, TPoint{1, 1}, mbLeftButton));
        // Put back last but read first: the command overtakes both driver events, which then come
        // in the order they were pushed.
        app.PutEvent(TEvent::Command(500));
        for (int i = 0; i < 3; ++i) {
            TEvent e;
            app.GetEvent(e);
            seen.push_back(e);
        }
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, evCommand);
    EXPECT_EQ(seen[0].command, 500);
    EXPECT_EQ(seen[1].what, evKeyDown);
    EXPECT_EQ(seen[2].what, evMouseDown);
}

TEST_F(Views, OnePutBackSlot) {
    TEvent got;
    Run([&](TApplication& app) {
        app.PutEvent(TEvent::Command(501));
        // There is a single slot, so this overwrites command 501, which is lost.
        app.PutEvent(TEvent::Command(502));
        app.GetEvent(got);
    });
    EXPECT_EQ(got.command, 502);
}

TEST_F(Views, BroadcastReachesEveryViewUntilOneClearsIt) {
    std::vector<std::string> log;
    TView* handler = nullptr;
    TRecorder* b = nullptr;
    Run([&](TApplication& app) {
        TWindow w(TRect(0, 0, 30, 10), "W", 1);
        w.Insert(std::make_unique<TRecorder>(TRect(1, 1, 5, 2), &log, "a"));
        b = w.Insert(std::make_unique<TRecorder>(TRect(1, 2, 5, 3), &log, "b"));
        w.Insert(std::make_unique<TRecorder>(TRect(1, 3, 5, 4), &log, "c"));
        // Sent straight to the window, which is not inserted in the desktop; the result is the
        // view that cleared the event.
        handler = message(&w, evBroadcast, 900, nullptr);
        (void)app;
    });
    // Front to back: c, then b, which clears it; a never sees it.
    EXPECT_EQ(log, (std::vector<std::string>{"c:broadcast", "b:broadcast"}));
    EXPECT_EQ(handler, b);
}

TEST_F(Views, FocusedEventsGoToTheCurrentViewAndTabMovesTheFocus) {
    std::vector<std::string> log;
    Run([&](TApplication& app) {
        auto* w = app.deskTop->Insert(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "W", 1));
        w->Insert(std::make_unique<TRecorder>(TRect(1, 1, 5, 2), &log, "a"));
        w->Insert(std::make_unique<TRecorder>(TRect(1, 2, 5, 3), &log, "b"));
        app.Run();
    });
    session_.Press(kbF2);
    session_.Press(kbTab);
    session_.Press(kbF2);
    session_.Press(kbShiftTab);
    session_.Press(kbF2);
    // Copied before the stop, so that nothing logged while the application shuts down can change
    // the comparison.
    const std::vector<std::string> seen = log;
    session_.Stop();  // the application must not outlive `log`
    // The focused view sees Tab (3849) and Shift-Tab (3840) before its window moves the focus.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:key 15360", "a:key 3849", "b:key 15360", "b:key 3840",
                                             "a:key 15360"}));
}

TEST_F(Views, PaletteIndexMapsThroughOwnersInEachPalette) {
    // A dialog's static text: index 1 -> dialog entry 6 -> application entry 37.
    // A blue window's interior (index 6) -> application entry 13.
    struct Case {
        int palette;
        std::uint8_t staticText, blueInterior, desktop;
    };
    // Attributes hold the background in the high four bits and the foreground in the low four:
    // 0x1E is yellow on blue, 0x07 light grey on black.
    const std::vector<Case> cases = {{apColor, 0x70, 0x1E, 0x71},
                                     {apBlackWhite, 0x70, 0x07, 0x70},
                                     {apMonochrome, 0x70, 0x07, 0x70}};
    std::vector<std::array<std::uint8_t, 3>> got;
    Run([&](TApplication& app) {
        TDialog d(TRect(0, 0, 30, 10), "D");
        auto* text = d.Insert(std::make_unique<TStaticText>(TRect(1, 1, 10, 2), "x"));
        TWindow w(TRect(0, 0, 30, 10), "W", 1);
        TView* background = app.deskTop->Subviews().front();
        for (const Case& c : cases) {
            app.appPalette = c.palette;
            // Colours are looked up through the owner chain, so setting the owner is enough;
            // neither window has to be inserted or drawn.
            d.owner = app.deskTop;
            w.owner = app.deskTop;
            got.push_back({text->GetColor(1), w.GetColor(6), background->GetColor(1)});
            // Reset before the windows are destroyed, since the desktop never inserted them.
            d.owner = nullptr;
            w.owner = nullptr;
        }
    });
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i][0], cases[i].staticText) << i;
        EXPECT_EQ(got[i][1], cases[i].blueInterior) << i;
        EXPECT_EQ(got[i][2], cases[i].desktop) << i;
    }
}

TEST_F(Views, WindowsCastShadowsOfTheConfiguredWidth) {
    Run([&](TApplication& app) {
        app.deskTop->Insert(std::make_unique<TWindow>(TRect(10, 5, 30, 12), "W", 1));
        app.Run();
    });
    // The window covers screen rows 6..12 and columns 10..29; the shadow is 2 wide, 1 high.
    EXPECT_EQ(session_.AttrAt(30, 7), 0x08);
    EXPECT_EQ(session_.AttrAt(31, 7), 0x08);
    // The shadow takes columns 30 and 31 only; column 32 has the desktop's colour again.
    EXPECT_EQ(session_.AttrAt(32, 7), 0x71);
    // Below the window the shadow is shifted right by its width: it starts at column 10 + 2 = 12,
    // so column 11 is still desktop.
    EXPECT_EQ(session_.AttrAt(12, 13), 0x08);
    EXPECT_EQ(session_.AttrAt(11, 13), 0x71);
    EXPECT_EQ(session_.CharAt(31, 7), 0xB0);  // the character under the shadow stays
}

TEST_F(Views, ValidViewRefusesInLowMemory) {
    bool refused = false, accepted = false;
    Run([&](TApplication& app) {
        ForceLowMemory(true);
        refused = app.ValidView(std::make_unique<TView>(TRect(0, 0, 1, 1))) == nullptr;
        // The setting is not tied to this application, so it has to be switched off again or later
        // tests would run in low memory as well.
        ForceLowMemory(false);
        accepted = app.ValidView(std::make_unique<TView>(TRect(0, 0, 1, 1))) != nullptr;
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(LowMemory());
}

TEST_F(Views, MessageBoxStylesAndButtons) {
    struct Case {
        std::uint16_t options;
        const char* title;
        std::vector<const char*> buttons;
        std::uint16_t key;
        std::uint16_t result;
    };
    const std::vector<Case> cases = {
        {mfWarning | mfOKButton, "Warning", {"OK"}, kbEnter, cmOK},
        {mfError | mfOKCancel, "Error", {"OK", "Cancel"}, kbEsc, cmCancel},
        {mfInformation | mfYesButton | mfNoButton, "Information", {"Yes", "No"}, kbAltN, cmNo},
        {mfConfirmation | mfYesNoCancel, "Confirm", {"Yes", "No", "Cancel"}, kbAltY, cmYes},
        {mfInformation, "Information", {}, kbEsc, cmCancel},
    };
    std::vector<std::uint16_t> results;
    std::size_t index = 0;
    Run([&](TApplication&) {
        // Each box blocks until it is answered, so the loop below sees one box at a time, in the
        // same order of cases.
        for (const Case& c : cases) results.push_back(messageBox("Some text", c.options));
    });
    for (const Case& c : cases) {
        const int row = session_.FindRow(c.title);
        EXPECT_GT(row, 0) << c.title;
        // The buttons are expected four rows below the text. The last case has none and is closed
        // with Esc.
        const int buttonRow = session_.FindRow("Some text") + 4;
        for (const char* b : c.buttons) EXPECT_NE(session_.Row(buttonRow).find(b), std::string::npos) << b;
        session_.Press(c.key);
        ++index;
        // Exactly one box may have ended per key. A box that ignored its key stops the test here,
        // before back() could read an empty or outdated result.
        ASSERT_EQ(results.size(), index);
        EXPECT_EQ(results.back(), c.result) << c.title;
    }
}

// A text that begins with character 3 is centred in every line; a later paragraph that
// begins with it is centred alone.
TEST(StaticText, WrapsAndCentresTextsAndParagraphsThatStartWithCharacter3) {
    // "\x03" stands as a literal of its own because a hex escape would also swallow following
    // letters such as "ab" or "C".
    const struct {
        std::string_view text;
        std::vector<std::string> lines;
    } cases[] = {
        {"\x03" "ab cd\nall centred here", {"  ab cd", "   all", " centred", "  here"}},
        {"\x03" "Could not\n/data/x", {"Could not", " /data/x"}},
        {"left aligned\n\x03" "mid\nleft", {"left", "aligned", "   mid", "left"}},
    };
    // At width 9 a centred line gets (9 - length) / 2 blanks in front, rounded down: "ab cd" gets
    // 2, "centred" 1, "here" 2 and "Could not" none. "all centred" has 11 characters and is split.
    for (const auto& c : cases) EXPECT_EQ(WrapStaticText(c.text, 9), c.lines) << c.text;
}

}  // namespace
