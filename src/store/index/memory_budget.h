// The memory an index may hold for its work, taken from the machine's memory: a quarter
// of it, at least 64 MiB and at most 1 GiB, so that a table of 10^7 records is sorted in
// memory and the program stays within about 1 GB while it is. The in-memory sort of a
// build takes up to the whole budget (beyond it the sort goes through its work file); an
// open index keeps the pages of its whole file mapped after the open check when the file
// takes at most an eighth of it.
#pragma once

#include <cstddef>

namespace store::index {

std::size_t MemoryBudgetBytes();

}  // namespace store::index
