#include "platform/file_map.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/fault.h"
#include "platform/file.h"

namespace platform {
namespace {

// The guard of the copy in progress on this thread, if any.
thread_local sigjmp_buf* activeGuard = nullptr;
// What handled SIGBUS before the guard's handler; a SIGBUS outside a guarded copy goes there.
struct sigaction earlierBusAction {};

void OnBusError(int signal, siginfo_t* info, void*) {
    if (sigjmp_buf* guard = activeGuard) {
        activeGuard = nullptr;
        siglongjmp(*guard, 1);
    }
    ::sigaction(SIGBUS, &earlierBusAction, nullptr);
    // A fault re-runs its instruction on return and reaches the earlier handler; a sent
    // signal would not come again, so it is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void InstallBusGuard() {
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError) return;
    earlierBusAction = current;
    struct sigaction guard {};
    guard.sa_sigaction = OnBusError;
    // SA_NODEFER leaves SIGBUS unblocked in the handler, so jumping out of it needs no
    // signal mask restored and the guard can use the cheap sigsetjmp(…, 0).
    guard.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&guard.sa_mask);
    ::sigaction(SIGBUS, &guard, nullptr);
}

bool GuardedCopy(void* buf, const std::uint8_t* from, std::size_t n) {
    sigjmp_buf guard;
    if (sigsetjmp(guard, 0) != 0) return false;
    activeGuard = &guard;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(buf, from, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    activeGuard = nullptr;
    return true;
}

}  // namespace

FileMap::~FileMap() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), length_);
}

FileMap::FileMap(FileMap&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      descriptor_(std::exchange(other.descriptor_, -1)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
    if (this != &other) {
        FileMap gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        length_ = std::exchange(other.length_, 0);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileMap FileMap::Of(const File& file, std::size_t length) {
    FileMap map;
    if (!file.IsOpen() || length == 0) return map;
    void* data = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.Descriptor(), 0);
    if (data == MAP_FAILED) return map;
    InstallBusGuard();
    map.data_ = static_cast<const std::uint8_t*>(data);
    map.length_ = length;
    map.descriptor_ = file.Descriptor();
    return map;
}

DosCode FileMap::CopyOut(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) const {
    *got = 0;
    if (DosCode fault = CheckFileOp()) return fault;
    if (!Covers(offset, n)) return kDosReadFault;
    if (!GuardedCopy(buf, data_ + offset, n)) return kDosOk;
    if (n == 0 || static_cast<const std::uint8_t*>(buf)[n - 1] != 0) {
        *got = n;
        return kDosOk;
    }
    return ReadAtWithoutSeam(descriptor_, offset, buf, n, got);
}

}  // namespace platform
