// The plant list file (.LST): one plant name per line, each line ended by CR LF, no header
// and no trailer. Screen-free, so the commands, the tests and the fuzzer share it.
//   ListFileBytes     the file's bytes for names, in their order
//   WriteListFile     those bytes into a new file at path, never over an existing one
//                     (80, kDosFileExists, also for one that appears while the list is
//                     written): written beside it (platform::BesidePath), committed, and renamed
//                     to path only when whole, so that a failure or a kill leaves no part
//                     of a list under its name; after a failure the file beside goes
//                     again. A DOS code, 0 for success
//   kListLines        how its lines are read: CR LF, CR alone and LF alone each end a
//                     line (lists written on any system load); a line longer than 255
//                     characters is cut to 255; empty lines are skipped; other bytes are
//                     kept as they are
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/text_lines.h"

class TStringCollection;

namespace search {

inline constexpr std::size_t kMaxListLineLength = 255;

std::string ListFileBytes(const TStringCollection& names);
[[nodiscard]] platform::DosCode WriteListFile(const std::string& path, const TStringCollection& names);

// How a list file's lines are read (platform/text_lines.h).
inline constexpr platform::TextLineSplitter::Rules kListLines{kMaxListLineLength, true, false};

}  // namespace search
