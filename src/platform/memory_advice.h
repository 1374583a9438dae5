// Advice to the system about a large block of the program's own memory.
#pragma once

#include <cstddef>

namespace platform {

// Asks that the pages of [data, data + bytes) be taken in huge pages where the system
// offers them, so that a block filled at once (by several threads) costs a few page faults,
// not one for every small page. Only the whole huge pages inside the block are advised;
// it is a hint, and its result changes nothing. Given before the block is first touched.
void PreferHugePages(void* data, std::size_t bytes);

}  // namespace platform
