// TEventQueue: a bounded ring of events through which program code feeds synthetic
// input into the application's event stream. One slot always stays free, so a queue of
// Capacity slots holds at most Capacity - 1 events. Put and Get do not check: callers
// test IsFull and IsEmpty first.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/event.h"

namespace demo {

class TEventQueue {
public:
    // The ring is allocated here; Allocated() is false when that failed (capacity 0).
    explicit TEventQueue(std::uint16_t capacity);

    bool Allocated() const { return capacity_ != 0; }
    bool IsEmpty() const { return head_ == tail_; }
    bool IsFull() const { return capacity_ == 0 || (tail_ + 1) % capacity_ == head_; }
    void Put(const TEvent& event);
    void Get(TEvent& event);
    void Clear() { head_ = tail_; }

    std::uint16_t Head() const { return head_; }
    std::uint16_t Tail() const { return tail_; }

private:
    std::unique_ptr<TEvent[]> buffer_;
    std::uint16_t head_ = 0;
    std::uint16_t tail_ = 0;
    std::uint16_t capacity_ = 0;
};
}  // namespace demo
