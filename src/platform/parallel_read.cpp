/*
 * Spreads one pass over a stretch of a file across threads. The calling thread and its helpers run
 * the same loop, drawing block numbers from a shared atomic counter, each reading into a buffer of
 * its own and handing it to the visitor. A failed or short read sets a shared flag that stops the
 * others before their next block.
 */
#include "platform/parallel_read.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/fault.h"
#include "platform/file.h"
#include "platform/worker_threads.h"

namespace platform {

unsigned PassThreads() {
    constexpr unsigned kMostThreads = 8;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const unsigned cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMostThreads);
}

DosCode ReadInParallel(const File& file, std::int64_t offset, std::size_t length, std::size_t blockBytes,
                       unsigned threads, const BlockVisitor& visit, bool* whole) {
    *whole = true;
    if (DosCode fault = CheckFileOp()) return fault;
    if (!file.IsOpen()) return kDosInvalidHandle;
    if (length == 0) return kDosOk;
    // Rounded up: 10 bytes in blocks of 4 make 3 blocks, the last one 2 bytes long.
    const std::size_t blocks = (length + blockBytes - 1) / blockBytes;
    std::atomic<std::size_t> nextBlock{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> cutShort{false};
    std::atomic<DosCode> failure{kDosOk};
    const auto reader = [&] {
        const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(blockBytes);
        for (std::size_t b = nextBlock++; b < blocks && !stopped; b = nextBlock++) {
            const std::int64_t at = offset + static_cast<std::int64_t>(b * blockBytes);
            const std::size_t n = std::min(blockBytes, length - b * blockBytes);
            std::size_t got = 0;
            if (const DosCode rc = ReadAtWithoutSeam(file.Descriptor(), at, buffer.get(), n, &got); rc != kDosOk || got < n) {
                if (rc != kDosOk) failure = rc;
                if (got < n) cutShort = true;
                stopped = true;
                return;
            }
            visit(at, buffer.get(), n);
        }
    };
    {
        // The helpers are joined at the closing brace, before the flags they share by reference
        // are read.
        std::vector<std::jthread> helpers;
        // The calling thread counts as one, so even a request for 0 threads reads everything.
        const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(blocks)));
        for (unsigned i = 1; i < count; ++i) StartOrRun(helpers, reader);
        reader();
    }
    *whole = !cutShort;
    return failure;
}

}  // namespace platform
