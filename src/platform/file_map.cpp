#include "platform/file_map.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/file.h"

namespace platform {
namespace {

// The maps alive now, where the SIGBUS handler finds them: a slot is free while its
// begin is 0. begin is set after length and cleared before the map goes.
struct MapSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> cut{false};
};
constexpr int kSlots = 64;
MapSlot slots[kSlots];

std::size_t pageBytes = 4096;  // set before the handler is installed
// What handled SIGBUS before the map's handler; a SIGBUS outside every map goes there.
struct sigaction earlierBusAction {};

// A page of a map past the file's end becomes a page of zeros; the faulting read then
// runs again and reads them.
bool ZeroCutPage(std::uintptr_t address) {
    for (MapSlot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address - begin >= slot.length.load(std::memory_order_relaxed)) continue;
        // The faulting address comes from the signal as a number; it names a page of the map.
        void* page = reinterpret_cast<void*>(address & ~(pageBytes - 1));  // NOLINT(performance-no-int-to-ptr)
        const bool zeroed =
            ::mmap(page, pageBytes, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
        if (zeroed) slot.cut.store(true, std::memory_order_release);
        return zeroed;
    }
    return false;
}

void OnBusError(int signal, siginfo_t* info, void*) {
    // si_code > 0: raised by a fault of the processor, not sent by someone.
    if (info != nullptr && info->si_code > 0 && ZeroCutPage(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
    ::sigaction(SIGBUS, &earlierBusAction, nullptr);
    // A fault re-runs its instruction on return and reaches the earlier handler; a sent
    // signal would not come again, so it is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void InstallBusHandler() {
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError) return;
    pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    earlierBusAction = current;
    struct sigaction handler {};
    handler.sa_sigaction = OnBusError;
    handler.sa_flags = SA_SIGINFO;
    sigemptyset(&handler.sa_mask);
    ::sigaction(SIGBUS, &handler, nullptr);
}

std::mutex takingSlots;

int TakeSlot(const std::uint8_t* data, std::size_t length) {
    const std::lock_guard<std::mutex> hold(takingSlots);
    for (int i = 0; i < kSlots; ++i) {
        MapSlot& slot = slots[i];
        if (slot.begin.load(std::memory_order_relaxed) != 0) continue;
        slot.length.store(length, std::memory_order_relaxed);
        slot.cut.store(false, std::memory_order_relaxed);
        slot.begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

FileMap::~FileMap() {
    if (data_ == nullptr) return;
    slots[slot_].begin.store(0, std::memory_order_release);
    ::munmap(const_cast<std::uint8_t*>(data_), length_);
}

FileMap::FileMap(FileMap&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
    if (this != &other) {
        FileMap gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        length_ = std::exchange(other.length_, 0);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

FileMap FileMap::Of(const File& file, std::size_t length) {
    FileMap map;
    if (!file.IsOpen() || length == 0) return map;
    InstallBusHandler();
    void* data = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.Descriptor(), 0);
    if (data == MAP_FAILED) return map;
    const int slot = TakeSlot(static_cast<const std::uint8_t*>(data), length);
    if (slot < 0) {  // more maps than the handler can watch: read through the file instead
        ::munmap(data, length);
        return map;
    }
    map.data_ = static_cast<const std::uint8_t*>(data);
    map.length_ = length;
    map.slot_ = slot;
    return map;
}

bool FileMap::WasCut() const {
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler ran on this thread, in the read before
    return data_ != nullptr && slots[slot_].cut.load(std::memory_order_acquire);
}

void FileMap::Populate(std::size_t n) const {
    if (data_ == nullptr) return;
#ifdef MADV_POPULATE_READ
    if (::madvise(const_cast<std::uint8_t*>(data_), std::min(n, length_), MADV_POPULATE_READ) == 0) return;
#endif
    (void)::madvise(const_cast<std::uint8_t*>(data_), std::min(n, length_), MADV_WILLNEED);  // a hint either way
}

void FileMap::Release() const {
    if (data_ != nullptr) (void)::madvise(const_cast<std::uint8_t*>(data_), length_, MADV_DONTNEED);
}

}  // namespace platform
