// The print progress dialog's states: waiting for Start, running, paused, stopping.
#include "print/work_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/app_fixture.h"
#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/keys.h"

namespace print {
namespace {

constexpr std::uint16_t kWorkDone = 77;

class WorkDialogTest : public AppTest {
protected:
    void TearDown() override { session_.Stop(); }  // the body uses this fixture's members

    // Opens the dialog with a work procedure that counts its steps while WorkDialogContinue
    // allows them, waiting for input after each (so the test gets a turn), up to `limit`;
    // each step takes `step` first.
    void Open(int limit = 1000, std::chrono::milliseconds step = {}) {
        Run([this, limit, step](TApplication& app) {
            auto work = [this, limit, step, &app] {
                called_ = true;
                while (steps_ < limit && WorkDialogContinue()) {
                    ++steps_;
                    std::this_thread::sleep_for(step);
                    app.Driver().WaitForInput(0);
                }
                return kWorkDone;
            };
            TStartPauseDialog dialog(TRect(20, 8, 60, 15), "Print Plant List", work, "\x03Ready?", "\x03Running",
                                     "\x03Waiting");
            dialog_ = &dialog;
            result_ = app.deskTop->ExecView(dialog);
            dialog_ = nullptr;
            finished_ = true;
        });
    }
    bool Shows(const char* text) const { return session_.Contains(text); }

    TStartPauseDialog* dialog_ = nullptr;
    bool called_ = false;
    bool finished_ = false;
    int steps_ = 0;
    std::uint16_t result_ = 0;
};

TEST_F(WorkDialogTest, CancelBeforeStartNeverCallsTheWork) {
    Open();
    EXPECT_TRUE(Shows("Ready?"));
    EXPECT_TRUE(Shows("Start"));
    session_.Press(kbEsc);
    EXPECT_TRUE(finished_);
    EXPECT_FALSE(called_);
    EXPECT_EQ(result_, cmCancel);
}

TEST_F(WorkDialogTest, StartRunsTheWorkToItsResult) {
    Open(3);
    session_.Press(kbAltS);
    EXPECT_TRUE(Shows("Running"));
    EXPECT_TRUE(Shows("Pause"));
    while (!finished_) session_.RunUntilIdle();
    EXPECT_EQ(steps_, 3);
    EXPECT_EQ(result_, kWorkDone);
}

TEST_F(WorkDialogTest, ItOpensWithStartFocusedAndEnterStarts) {
    Open(3);
    const auto* focused = dynamic_cast<const TButton*>(dialog_->current);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->title, "~S~tart");
    session_.Press(kbEnter);
    while (!finished_) session_.RunUntilIdle();
    EXPECT_TRUE(called_);
    EXPECT_EQ(result_, kWorkDone);
}

TEST_F(WorkDialogTest, PauseHoldsTheWorkUntilContinue) {
    Open();
    session_.Press(kbAltS);
    session_.Press(kbAltP);
    EXPECT_TRUE(Shows("Waiting"));
    EXPECT_TRUE(Shows("Continue"));
    EXPECT_TRUE(dialog_->Paused());
    const int held = steps_;
    session_.RunUntilIdle();
    session_.RunUntilIdle();
    EXPECT_EQ(steps_, held);
    session_.Press(kbAltC);
    EXPECT_TRUE(Shows("Running"));
    EXPECT_GT(steps_, held);
    EXPECT_FALSE(finished_);
}

// Quick steps: the input is looked at on every 16th check.
TEST_F(WorkDialogTest, EscWhileRunningStopsTheWorkWithinSixteenChecks) {
    Open();
    session_.Press(kbAltS);
    session_.RunUntilIdle();
    const int before = steps_;
    session_.Press(kbEsc);
    EXPECT_TRUE(finished_);
    EXPECT_TRUE(called_);
    EXPECT_LT(steps_ - before, TWorkDialog::kPassesPerInputLook);
    EXPECT_EQ(result_, cmCancel);
}

// Slow steps (longer than the look interval): the very next check sees the key.
TEST_F(WorkDialogTest, EscAfterASlowStepStopsTheWorkAtTheNextCheck) {
    Open(1000, TWorkDialog::kInputLookInterval + std::chrono::milliseconds(1));
    session_.Press(kbAltS);
    const int before = steps_;
    session_.Press(kbEsc);
    EXPECT_TRUE(finished_);
    EXPECT_EQ(steps_, before);
    EXPECT_EQ(result_, cmCancel);
}

TEST_F(WorkDialogTest, CancelWhilePausedStopsTheWorkWhereItWaits) {
    Open();
    session_.Press(kbAltS);
    session_.Press(kbAltP);
    const int held = steps_;
    session_.Press(kbRight);  // the arrow moves the focus from Start (focused by Pause) to Cancel
    EXPECT_FALSE(finished_);
    session_.Press(' ');
    EXPECT_TRUE(finished_);
    EXPECT_EQ(steps_, held);
    EXPECT_EQ(result_, cmCancel);
}

TEST_F(WorkDialogTest, AQuitRequestFromOutsideStopsTheWork) {
    Open();
    session_.Press(kbAltS);
    session_.Driver().RequestQuit();
    session_.RunUntilIdle();
    EXPECT_TRUE(finished_);
    EXPECT_EQ(result_, cmCancel);
}

TEST_F(WorkDialogTest, ArrowKeysMoveTheFocusBetweenTheButtons) {
    Open();
    const auto focused = [this] {
        const auto* button = dynamic_cast<const TButton*>(dialog_->current);
        return button ? button->title : std::string("(no button)");
    };
    const std::string first = focused();
    ASSERT_NE(first, "(no button)");
    struct Step {
        std::uint16_t key;
        bool onFirst;  // whether the focus is back on the first button afterwards
    };
    const Step steps[] = {{kbDown, false},    {kbUp, true},     {kbCtrlRight, false},
                          {kbCtrlLeft, true}, {kbRight, false}, {kbLeft, true}};
    for (const Step& step : steps) {
        session_.Press(step.key);
        EXPECT_EQ(focused() == first, step.onFirst) << "key " << step.key;
        EXPECT_NE(focused(), "(no button)");
    }
    EXPECT_FALSE(finished_);
    EXPECT_EQ(dialog_->flags, 0);  // no close icon; cannot be moved or resized
}

TEST(WorkDialog, AWorkThatNeverChecksRunsToItsEnd) {
    THeadlessSession session;
    std::uint16_t result = 0;
    session.Start([&] {
        TApplication app(session.Driver());
        app.Init();
        TWorkDialog dialog(TRect(0, 0, 40, 7), "Work", [] { return kWorkDone; });
        // Without a StartPause layer the one ContinueWork before the work passes at once.
        result = app.deskTop->ExecView(dialog);
    });
    EXPECT_EQ(result, kWorkDone);
}

TEST(WorkDialog, ContinueWithoutADialogIsFalse) {
    EXPECT_EQ(CurrentWorkDialog(), nullptr);
    EXPECT_FALSE(WorkDialogContinue());
}

}  // namespace
}  // namespace print
