// A list file is outside bytes (written by hand, elsewhere, or damaged). Whatever it holds
// and however it is cut into reads, the lines come out the same, none empty, none longer
// than 255 characters, none holding a line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "search/list_file.h"
#include "support/split_lines.h"

namespace {

std::vector<std::string> Split(std::string_view bytes, std::size_t piece) {
    return testing_support::SplitInPieces(search::kListLines, bytes, piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> whole = Split(bytes, bytes.size() + 1);
    for (const std::string& line : whole) {
        if (line.empty() || line.size() > search::kMaxListLineLength) std::abort();
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    }
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
    if (Split(bytes, piece) != whole) std::abort();
    return 0;
}
