/*
 * Rounds a block inward to 2 MiB boundaries and advises the kernel about that part.
 */
#include "platform/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void PreferHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    // A block without a whole aligned 2 MiB is skipped; the unsigned difference could wrap.
    if (first < last) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
