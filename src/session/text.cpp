#include "session/text.h"

#include <cstdint>
#include <cstring>

namespace session {
namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view TrimmedView(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    // Fixed-width fields end in long runs of blanks: those go eight at a time.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    for (std::uint64_t eight = 0; end - begin >= sizeof eight; end -= sizeof eight) {
        std::memcpy(&eight, text.data() + end - sizeof eight, sizeof eight);
        if (eight != kEightBlanks) break;
    }
    while (end > begin && IsTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string TrimText(std::string_view text) { return std::string(TrimmedView(text)); }

std::string BackQuoted(std::string text) {
    for (char& c : text) {
        if (c == '"') c = '`';
    }
    return text;
}

SplitResult SplitLine(std::string_view text, std::size_t width, bool pad) {
    SplitResult result;
    if (text.size() <= width) {
        result.line = std::string(text);
    } else {
        // A blank at index `width` still lets the first `width` characters stand as the line.
        std::size_t lineEnd = 0;
        for (std::size_t i = width + 1; i-- > 0;) {
            if (text[i] != ' ') continue;
            std::size_t end = i;
            while (end > 0 && text[end - 1] == ' ') --end;
            if (end > 0) lineEnd = end;
            break;
        }
        if (lineEnd == 0) lineEnd = width;  // the first word alone is longer than W
        result.line = std::string(text.substr(0, lineEnd));
        std::size_t restStart = lineEnd;
        while (restStart < text.size() && text[restStart] == ' ') ++restStart;
        result.rest = std::string(text.substr(restStart));
    }
    if (pad && result.line.size() < width) result.line.resize(width, ' ');
    return result;
}

}  // namespace session
