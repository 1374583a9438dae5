#include "platform/page_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void GiveBackPages(void* data, std::size_t bytes) {
    static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Only the whole pages inside [data, data + bytes): the offsets to the first page
    // boundary in it and to the last one, taken from the address as a number, applied to
    // the pointer itself.
    auto* const bytesAt = static_cast<std::uint8_t*>(data);
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t toFirst = (kPage - begin % kPage) % kPage;
    const std::uintptr_t toLast = bytes - (begin + bytes) % kPage;
    if (toFirst < toLast && toLast <= bytes) (void)::madvise(bytesAt + toFirst, toLast - toFirst, MADV_DONTNEED);
}

}  // namespace platform
