// Work handed to worker threads where the system gives one: StartOrRun starts work on a new
// thread kept in workers (std::jthread: joined when it leaves the vector), or runs it here
// and now when no thread can be started; the result is the same either way.
#pragma once

#include <system_error>
#include <thread>
#include <vector>

namespace platform {

template <typename Work>
void StartOrRun(std::vector<std::jthread>& workers, Work work) {
    try {
        workers.emplace_back(work);
    } catch (const std::system_error&) {
        work();
    }
}

}  // namespace platform
