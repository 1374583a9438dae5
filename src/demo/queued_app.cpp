/*
 * Feeds synthetic events through the keyboard read, testing IsFull before Put and IsEmpty before
 * Get, because the ring checks neither itself.
 */
#include "demo/queued_app.h"

namespace demo {

TQueuedApp::TQueuedApp(TScreenDriver& driver) : TApplication(driver), queue_(kQueueCapacity) {}

void TQueuedApp::QueueEvent(const TEvent& event) {
    if (!queue_.IsFull()) queue_.Put(event);
}

bool TQueuedApp::GetKeyEvent(TEvent& event) {
    if (!queue_.IsEmpty()) {
        queue_.Get(event);
        return true;
    }
    return TApplication::GetKeyEvent(event);
}

}  // namespace demo
