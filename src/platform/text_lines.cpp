/*
 * Cuts text that arrives in pieces into lines. Feed gives the sink the lines that end in the piece
 * and keeps the unfinished tail in line_, which the next Feed goes on with; Finish gives what is
 * left after the last piece. A CR that closes a piece is remembered in afterCr_, so that an LF
 * opening the next one ends no second line.
 */
#include "platform/text_lines.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char kEndOfFile = 26;

// The position of the first c in text from `from` on, or text's size.
std::size_t Next(std::string_view text, char c, std::size_t from) { return std::min(text.find(c, from), text.size()); }

}  // namespace

bool TextLineSplitter::Feed(std::string_view chunk, const LineSink& take) {
    std::size_t at = 0;
    if (afterCr_ && !chunk.empty() && chunk.front() == '\n') at = 1;
    // An empty piece leaves the flag alone: CR, an empty piece, then LF still count as one line
    // end.
    if (!chunk.empty()) afterCr_ = chunk.back() == '\r';
    // The next CR and the next LF are each searched for anew only once passed.
    std::size_t cr = Next(chunk, '\r', at);
    std::size_t lf = Next(chunk, '\n', at);
    while (at < chunk.size()) {
        const std::size_t end = std::min(cr, lf);
        const std::string_view piece = chunk.substr(at, end - at);
        // Cannot wrap below zero: what is appended to line_ is cut to this room, so line_ never
        // exceeds maxLength.
        const std::size_t room = rules_.maxLength - line_.size();
        if (end == chunk.size()) {
            line_.append(piece.substr(0, room));
            break;
        }
        const bool whole = line_.empty();
        if (!whole) line_.append(piece.substr(0, room));
        if (!EndLine(whole ? piece.substr(0, room) : std::string_view(line_), take)) return false;
        line_.clear();
        // In "a\r\nb" the CR is at 1 and the LF at 2, so the next line starts at 3.
        at = end + (end == cr && end + 1 < chunk.size() && chunk[end + 1] == '\n' ? 2 : 1);
        if (cr < at) cr = Next(chunk, '\r', at);
        if (lf < at) lf = Next(chunk, '\n', at);
    }
    return true;
}

bool TextLineSplitter::Finish(const LineSink& take) {
    afterCr_ = false;
    if (rules_.dropEndOfFile && !line_.empty() && line_.back() == kEndOfFile) line_.pop_back();
    if (line_.empty()) return true;
    const bool taken = EndLine(line_, take);
    line_.clear();
    return taken;
}

void TextLineSplitter::Feed(std::string_view chunk, std::vector<std::string>& lines) {
    (void)Feed(chunk, [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
}

void TextLineSplitter::Finish(std::vector<std::string>& lines) {
    (void)Finish([&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
}

bool TextLineSplitter::EndLine(std::string_view line, const LineSink& take) {
    return (rules_.skipEmpty && line.empty()) || take(line);
}

}  // namespace platform
