// The lines a TextLineSplitter gives for bytes fed to it in pieces of `piece` bytes, for
// tests and fuzzers that check a reader's lines do not depend on how the file arrives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"

namespace testing_support {

inline std::vector<std::string> SplitInPieces(platform::TextLineSplitter::Rules rules, std::string_view bytes,
                                              std::size_t piece) {
    platform::TextLineSplitter splitter(rules);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += piece) splitter.Feed(bytes.substr(at, piece), lines);
    splitter.Finish(lines);
    return lines;
}

}  // namespace testing_support
