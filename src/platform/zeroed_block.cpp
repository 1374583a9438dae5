#include "platform/zeroed_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

void* MapZeroed(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
    if (bytes < kHugePage) {
        mapped_ = RoundUp(std::max<std::size_t>(bytes, 1), static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
        data_ = static_cast<std::uint8_t*>(MapZeroed(mapped_));
        if (data_ == nullptr) throw std::bad_alloc();
        return;
    }
    // Huge pages need an aligned start: map one huge page more and give back what lies
    // before the first boundary and after the block.
    mapped_ = RoundUp(bytes, kHugePage);
    auto* raw = static_cast<std::uint8_t*>(MapZeroed(mapped_ + kHugePage));
    if (raw == nullptr) throw std::bad_alloc();
    const std::size_t head = RoundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePage) - reinterpret_cast<std::uintptr_t>(raw);
    if (head > 0) ::munmap(raw, head);
    if (kHugePage - head > 0) ::munmap(raw + head + mapped_, kHugePage - head);
    data_ = raw + head;
    ::madvise(data_, mapped_, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
}

ZeroedBlock::~ZeroedBlock() {
    if (data_ != nullptr) ::munmap(data_, mapped_);
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
    if (this != &other) {
        ZeroedBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

}  // namespace platform
