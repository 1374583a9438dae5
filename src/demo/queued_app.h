// TQueuedApp: the application layer that owns the playback queue (100 slots, so 99
// events). The framework's GetEvent takes the put-back event, then the mouse, then
// GetKeyEvent, and runs Idle when nothing waits; this layer's GetKeyEvent hands out
// queued events before it reads the keyboard. So the order is: put-back event, mouse,
// queue, keyboard, Idle, and every view (modal dialogs and message boxes included)
// receives queued events exactly like typed ones, status-line hot keys too.
// While the queue holds events the keyboard waits.
#pragma once

#include "demo/event_queue.h"
#include "framework/program.h"

namespace demo {

class TQueuedApp : public TApplication {
public:
    static constexpr std::uint16_t kQueueCapacity = 100;

    explicit TQueuedApp(TScreenDriver& driver);

    // Queues the event; an event offered to a full queue is dropped without notice.
    virtual void QueueEvent(const TEvent& event);
    bool GetKeyEvent(TEvent& event) override;
    void ClearQueue() { queue_.Clear(); }
    // False when the queue's ring could not be allocated; the application must not run then.
    bool QueueReady() const { return queue_.Allocated(); }

private:
    TEventQueue queue_;
};
}  // namespace demo
