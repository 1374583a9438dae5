// A block of zeroed memory for a large table kept in memory (an index's node cache),
// mapped from the system: it is zero without a pass over it, and its pages are only
// touched when they are used. A block of 2 MiB or more asks for huge pages where the
// system offers them, which spares random lookups most of their address translation
// misses and the first use most of its page faults.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class ZeroedBlock {
public:
    ZeroedBlock() = default;
    explicit ZeroedBlock(std::size_t bytes);  // std::bad_alloc when the system refuses
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock&& other) noexcept;
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    std::uint8_t* Data() const { return data_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t mapped_ = 0;
};

}  // namespace platform
