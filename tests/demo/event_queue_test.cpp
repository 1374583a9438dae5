// The playback queue's ring and the order in which the queued application hands out
// put-back, mouse, queued and typed events.
#include <gtest/gtest.h>

#include "demo/queued_app.h"
#include "framework/drivers/headless_driver.h"
#include "framework/keys.h"

namespace {

using demo::TEventQueue;
using demo::TQueuedApp;

// One slot stays free because equal head and tail mean empty; with all 100 slots used, a full
// queue would look the same. Three rounds of 99 move both positions 297 steps, past the end of the
// ring at least twice.
TEST(EventQueue, HoldsOneLessThanItsCapacityAndWraps) {
    TEventQueue q(100);
    ASSERT_TRUE(q.Allocated());
    for (int round = 0; round < 3; ++round) {
        int put = 0;
        while (!q.IsFull()) {
            q.Put(TEvent::Key(static_cast<std::uint16_t>(put++)));
        }
        EXPECT_EQ(put, 99);
        for (int i = 0; i < 99; ++i) {
            ASSERT_FALSE(q.IsEmpty());
            TEvent e;
            q.Get(e);
            EXPECT_EQ(e.keyCode, i);
        }
        EXPECT_TRUE(q.IsEmpty());
    }
    EXPECT_LT(q.Head(), 100);
    EXPECT_EQ(q.Head(), q.Tail());
}

// Makes exactly n calls and keeps the empty events too, so a position in the result is the number
// of the turn.
std::vector<TEvent> Drain(TQueuedApp& app, int n) {
    std::vector<TEvent> out;
    for (int i = 0; i < n; ++i) {
        TEvent e;
        app.GetEvent(e);
        out.push_back(e);
    }
    return out;
}

TEST(QueuedApp, DropsTheHundredthEvent) {
    THeadlessDriver driver;
    TQueuedApp app(driver);
    // The queue takes 99 events, so the last one, 0x1E00 + 99, is discarded without disturbing
    // those before it.
    for (int i = 0; i < 100; ++i) app.QueueEvent(TEvent::Key(static_cast<std::uint16_t>(0x1E00 + i)));
    const auto got = Drain(app, 100);
    EXPECT_EQ(got[98].keyCode, 0x1E00 + 98);
    EXPECT_EQ(got[99].what, evNothing);  // nothing left: the 100th was dropped
}

// The sources are filled in roughly the reverse of the expected order, queue first and put-back
// last, so the result shows priority and not arrival.
TEST(QueuedApp, PutBackThenMouseThenQueueThenKeyboard) {
    THeadlessDriver driver;
    TQueuedApp app(driver);
    app.QueueEvent(TEvent::Key('a'));
    app.QueueEvent(TEvent::Key('b'));
    driver.Push(TEvent::Mouse(evMouseDown, {5, 5}, mbLeftButton));
    app.PutEvent(TEvent::Command(cmOK));
    const auto got = Drain(app, 4);
    EXPECT_EQ(got[0].what, evCommand);
    EXPECT_EQ(got[1].what, evMouseDown);
    EXPECT_EQ(got[2].keyCode, 'a');
    EXPECT_EQ(got[3].keyCode, 'b');
}

TEST(QueuedApp, TypedKeysWaitUntilTheQueueIsEmpty) {
    THeadlessDriver driver;
    TQueuedApp app(driver);
    driver.Push(TEvent::Key('x'));
    driver.Push(TEvent::Key('y'));
    app.QueueEvent(TEvent::Key('a'));
    // An empty event uses up a slot and a turn, and it must not let the typed keys through while
    // 'b' is still queued.
    app.QueueEvent(TEvent{});  // an evNothing event comes out as no event
    app.QueueEvent(TEvent::Key('b'));
    const auto got = Drain(app, 5);
    EXPECT_EQ(got[0].keyCode, 'a');
    EXPECT_EQ(got[1].what, evNothing);
    EXPECT_EQ(got[2].keyCode, 'b');
    EXPECT_EQ(got[3].keyCode, 'x');
    EXPECT_EQ(got[4].keyCode, 'y');
}

}  // namespace
