// A long stretch of a file read in blocks by several threads at once, for one pass over a
// large table that does real work on every block (making the key of every record): the
// copying out of the page cache and the work then spread over the processor's cores.
// visit(offset, bytes, n) runs on the reading threads, each block on one of them and
// blocks never overlapping, so it may only touch what belongs to its own block; it may
// run on the calling thread alone where no thread can be started.
// The pass counts as one read at the fault seam (platform/fault.h). When the file no longer
// holds the whole stretch, *whole is false (some of the blocks may have been visited); a
// read that fails gives its DOS code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/dos_error.h"

namespace platform {

class File;

using BlockVisitor = std::function<void(std::int64_t offset, const std::uint8_t* bytes, std::size_t n)>;

// The threads a pass over a whole large table works with: the cores the program may run on
// (a taskset limits them), at most 8.
unsigned PassThreads();

// Reads [offset, offset + length) of file in blocks of blockBytes (the last may be
// shorter) on up to `threads` threads.
[[nodiscard]] DosCode ReadInParallel(const File& file, std::int64_t offset, std::size_t length,
                                     std::size_t blockBytes, unsigned threads, const BlockVisitor& visit,
                                     bool* whole);

}  // namespace platform
