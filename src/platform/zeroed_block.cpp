/*
 * Owns one private anonymous mapping, made by the constructor, handed on by moves and unmapped by
 * the destructor; a null data_ means nothing is owned.
 */
#include "platform/zeroed_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace platform {

ZeroedBlock::ZeroedBlock(std::size_t bytes, bool populate) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // mmap refuses length 0, so at least one page is asked for; with 4096-byte pages, 5000 bytes
    // become 8192.
    mapped_ = (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
    void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(p);
#ifdef MADV_POPULATE_WRITE  // a hint: without it (or on a kernel before 5.14) the pages come as touched
    if (populate) ::madvise(data_, mapped_, MADV_POPULATE_WRITE);
#endif
}

ZeroedBlock::~ZeroedBlock() {
    if (data_ != nullptr) ::munmap(data_, mapped_);
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
    if (this != &other) {
        // gone takes the old mapping and unmaps it at the end of this block. Without the self
        // check, a self-move would lose the mapping.
        ZeroedBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

}  // namespace platform
