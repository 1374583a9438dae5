/*
 * Put writes at the tail and Get reads at the head; each index then wraps to 0 after the last
 * slot.
 */
#include "demo/event_queue.h"

#include <new>

namespace demo {

TEventQueue::TEventQueue(std::uint16_t capacity)
    : buffer_(new (std::nothrow) TEvent[capacity]), capacity_(buffer_ ? capacity : 0) {}

void TEventQueue::Put(const TEvent& event) {
    buffer_[tail_] = event;
    tail_ = static_cast<std::uint16_t>((tail_ + 1) % capacity_);
}

void TEventQueue::Get(TEvent& event) {
    event = buffer_[head_];
    head_ = static_cast<std::uint16_t>((head_ + 1) % capacity_);
}

}  // namespace demo
