// The plant list file (.LST): one plant name per line, each line ended by CR LF, no header
// and no trailer. Screen-free, so the commands, the tests and the fuzzer share it.
//   ListFileBytes     the file's bytes for names, in their order
//   kListLines        how its lines are read: CR LF, CR alone and LF alone each end a
//                     line (lists written on any system load); a line longer than 255
//                     characters is cut to 255; empty lines are skipped; other bytes are
//                     kept as they are
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"

class TStringCollection;

namespace search {

inline constexpr std::size_t kMaxListLineLength = 255;

std::string ListFileBytes(const TStringCollection& names);

// How a list file's lines are read (platform/text_lines.h).
inline constexpr platform::TextLineSplitter::Rules kListLines{kMaxListLineLength, true, false};

}  // namespace search
