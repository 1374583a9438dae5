// The history loader reads the history file beside a data file: outside bytes. A block
// that loads must give back exactly the bytes it read, and stay within its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/history_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    THistoryBlock block;
    if (block.Load(bytes) == THistoryStatus::Ok) {
        if (block.Used() >= block.Size()) std::abort();
        const std::size_t count = static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8);
        if (count != 0 && block.Image() != bytes.substr(0, 2 + count)) std::abort();
        for (int list = 1; list < 256; ++list) (void)block.Entries(static_cast<std::uint8_t>(list));
        block.Add(105, "Tree");
        if (block.Used() >= block.Size()) std::abort();
    } else if (block.Used() != 1) {
        std::abort();
    }
    return 0;
}
