// A block of zeroed memory for a large table kept in memory (an index's node cache),
// mapped from the system: it is zero without a pass over it, and its pages are made as
// they are first touched, or all at once in one call for a block that is about to be
// filled whole (populate), which costs much less than a page fault for each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class ZeroedBlock {
public:
    ZeroedBlock() = default;
    // std::bad_alloc when the system refuses the block; populating is only asked for.
    explicit ZeroedBlock(std::size_t bytes, bool populate = false);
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
