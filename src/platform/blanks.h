// Blank trimming for names, specifications and script operands: only the blank itself
// (code 32) counts, other control characters stay.
#pragma once

#include <string_view>

namespace platform {

std::string_view TrimBlanks(std::string_view text);       // both ends
std::string_view TrimBlanksRight(std::string_view text);  // trailing blanks only

}  // namespace platform
