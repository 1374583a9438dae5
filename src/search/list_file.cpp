#include "search/list_file.h"

#include "framework/string_collection.h"

namespace search {

std::string ListFileBytes(const TStringCollection& names) {
    std::size_t size = 0;
    names.ForEach([&size](const std::string& name) { size += name.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    names.ForEach([&bytes](const std::string& name) { bytes.append(name).append("\r\n"); });
    return bytes;
}

void ListLineSplitter::Feed(std::string_view chunk, std::vector<std::string>& lines) {
    for (char c : chunk) {
        const bool crlf = afterCr_ && c == '\n';
        afterCr_ = c == '\r';
        if (crlf) continue;
        if (c == '\r' || c == '\n') {
            EndLine(lines);
        } else if (line_.size() < kMaxListLineLength) {
            line_ += c;
        }
    }
}

void ListLineSplitter::Finish(std::vector<std::string>& lines) {
    EndLine(lines);
    afterCr_ = false;
}

void ListLineSplitter::EndLine(std::vector<std::string>& lines) {
    if (!line_.empty()) lines.push_back(std::move(line_));
    line_.clear();
}

}  // namespace search
