/*
 * Holds back a 64 KB block that the new-handler frees when an allocation fails; new then retries,
 * and a further failure removes the handler, so that std::bad_alloc is thrown.
 */
#include "framework/memory.h"

#include <memory>
#include <new>

namespace {

constexpr std::size_t kReserveBytes = std::size_t{64} * 1024;
std::unique_ptr<char[]> reserve;
bool forced = false;

void ReleaseReserve() {
    if (reserve) {
        reserve.reset();
    } else {
        std::set_new_handler(nullptr);  // nothing left to give: let the allocation fail
    }
}

}  // namespace

void InitSafetyPool() {
    if (!reserve) reserve.reset(new (std::nothrow) char[kReserveBytes]);
    std::set_new_handler(ReleaseReserve);
}

bool LowMemory() { return forced || !reserve; }
void ForceLowMemory(bool on) { forced = on; }
