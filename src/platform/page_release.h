// Giving a large block of the program's own memory back to the system before it is freed.
#pragma once

#include <cstddef>

namespace platform {

// Gives the whole pages inside [data, data + bytes) back to the system: they read as zeros
// if touched again. A block freed afterwards then has nothing left to give back, so that
// several threads can share out the giving back of one large block, each a stretch. A
// hint: where the system refuses, the pages go when the block is freed.
void GiveBackPages(void* data, std::size_t bytes);

}  // namespace platform
