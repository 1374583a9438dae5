/*
 * Derives one memory limit from the machine's physical memory, and splits large blocks into
 * stretches whose pages several threads hand back.
 */
#include "store/index/memory_budget.h"

#include <algorithm>

#include "platform/page_release.h"
#include "platform/parallel_read.h"
#include "platform/system.h"
#include "platform/worker_threads.h"

namespace store::index {

std::size_t MemoryBudgetBytes() {
    constexpr std::size_t kLeast = std::size_t{64} << 20;
    constexpr std::size_t kMost = std::size_t{1} << 30;
    // Worked out on the first call and then kept; 2 GiB of memory gives 512 MiB.
    static const std::size_t budget = std::clamp(platform::PhysicalMemoryBytes() / 4, kLeast, kMost);
    return budget;
}

void GiveBackInParallel(void* data, std::size_t bytes) {
    constexpr std::size_t kStretchBytes = std::size_t{8} << 20;  // below this one thread gives them all back
    auto* const begin = static_cast<unsigned char*>(data);
    // 40 MiB asks for 5 threads, capped at PassThreads(), which must be at least 1; zero bytes
    // still gives 1.
    const std::size_t threads = std::clamp<std::size_t>(bytes / kStretchBytes, 1, platform::PassThreads());
    platform::OnStretches(bytes, threads, [begin](std::size_t, std::size_t first, std::size_t end) {
        platform::GiveBackPages(begin + first, end - first);
    });
}

}  // namespace store::index
