// Work handed to worker threads where the system gives one: StartOrRun starts work on a new
// thread kept in workers (std::jthread: joined when it leaves the vector), or runs it here
// and now when no thread can be started; the result is the same either way.
//   OnThreads(parts, work)           work(0) .. work(parts - 1) side by side, work(0) on the
//                                    calling thread; returns when all are done.
//   OnStretches(count, parts, work)  the same over [0, count) cut into `parts` even
//                                    stretches: work(part, first, end).
#pragma once

#include <cstddef>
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

template <typename Work>
void OnThreads(std::size_t parts, const Work& work) {
    std::vector<std::jthread> workers;
    for (std::size_t part = 1; part < parts; ++part) StartOrRun(workers, [&work, part] { work(part); });
    if (parts != 0) work(std::size_t{0});
}

template <typename Work>
void OnStretches(std::size_t count, std::size_t parts, const Work& work) {
    OnThreads(parts, [&work, count, parts](std::size_t part) {
        work(part, count * part / parts, count * (part + 1) / parts);
    });
}

}  // namespace platform
