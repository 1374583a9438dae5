#include "store/index/memory_budget.h"

#include <algorithm>

#include "platform/system.h"

namespace store::index {

std::size_t MemoryBudgetBytes() {
    constexpr std::size_t kLeast = std::size_t{64} << 20;
    constexpr std::size_t kMost = std::size_t{1} << 30;
    static const std::size_t budget = std::clamp(platform::PhysicalMemoryBytes() / 4, kLeast, kMost);
    return budget;
}

}  // namespace store::index
