/*
 * Builds each line byte by byte in line_, which, like afterCr_, carries over between Feed calls,
 * so a line or a CR LF pair may be split across chunks; Finish must follow the last chunk.
 */
#include "platform/text_lines.h"

namespace platform {

namespace {

constexpr char kEndOfFile = 26;

}  // namespace

void TextLineSplitter::Feed(std::string_view chunk, std::vector<std::string>& lines) {
    for (char c : chunk) {
        const bool crlf = afterCr_ && c == '\n';
        afterCr_ = c == '\r';
        if (crlf) continue;
        if (c == '\r' || c == '\n') {
            EndLine(lines);
        } else if (line_.size() < rules_.maxLength) {
            line_ += c;
        }
    }
}

void TextLineSplitter::Finish(std::vector<std::string>& lines) {
    if (rules_.dropEndOfFile && !line_.empty() && line_.back() == kEndOfFile) line_.pop_back();
    // A Ctrl-Z alone on the last line has left line_ empty here, so no extra line comes of it.
    if (!line_.empty()) EndLine(lines);
    afterCr_ = false;
}

void TextLineSplitter::EndLine(std::vector<std::string>& lines) {
    if (!rules_.skipEmpty || !line_.empty()) lines.push_back(std::move(line_));
    line_.clear();
}

}  // namespace platform
