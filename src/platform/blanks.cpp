/*
 * Trims blanks by narrowing a view, so results point into the caller's text and must not outlive
 * it; empty or all-blank input gives an empty view.
 */
#include "platform/blanks.h"

namespace platform {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return TrimBlanksRight(text.substr(first));
}

std::string_view TrimBlanksRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace platform
