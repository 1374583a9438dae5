// The memory an index may hold for its work, taken from the machine's memory: a quarter
// of it, at least 64 MiB and at most 1 GiB, so that a table of 10^7 records is sorted in
// memory and the program stays within about 1 GB while it is. The in-memory sort of a
// build takes up to the whole budget (beyond it the sort goes through its work file); an
// open index keeps the pages of its whole file mapped after the open check when the file
// takes at most an eighth of it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/memory_advice.h"

namespace store::index {

std::size_t MemoryBudgetBytes();

// A large array of a build, not yet filled (its elements are not initialised), in huge
// pages where the system offers them: a build fills its arrays on several threads at once.
template <typename T>
std::unique_ptr<T[]> BuildArray(std::size_t n) {
    auto array = std::make_unique_for_overwrite<T[]>(n);
    platform::PreferHugePages(array.get(), n * sizeof(T));
    return array;
}

// The same for a vector of n elements, which are zero.
template <typename T>
void SizeBuildVector(std::vector<T>* vector, std::size_t n) {
    vector->clear();
    vector->reserve(n);
    platform::PreferHugePages(vector->data(), n * sizeof(T));
    vector->resize(n);
}

}  // namespace store::index
