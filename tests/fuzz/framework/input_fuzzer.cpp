// Any bytes from a terminal, fed in two pieces: the parser never fails or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/drivers/input_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TInputParser parser;
    std::vector<TEvent> out;
    parser.Feed(bytes.substr(0, size / 2), 0, out);
    parser.Feed(bytes.substr(size / 2), 10, out);
    parser.Flush(out);
    return 0;
}
