// The plant list file (.LST): one plant name per line, each line ended by CR LF, no header
// and no trailer. Screen-free, so the commands, the tests and the fuzzer share it.
//   ListFileBytes     the file's bytes for names, in their order
//   ListLineSplitter  the lines of a list file fed to it in pieces of any size: CR LF, CR
//                     alone and LF alone each end a line (lists written on any system
//                     load); a line longer than 255 characters is cut to 255; empty lines
//                     are skipped; other bytes are kept as they are
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringCollection;

namespace search {

inline constexpr std::size_t kMaxListLineLength = 255;

std::string ListFileBytes(const TStringCollection& names);

class ListLineSplitter {
public:
    // Appends the lines that chunk completes to lines.
    void Feed(std::string_view chunk, std::vector<std::string>& lines);
    // Appends the last line when the file did not end with a line end.
    void Finish(std::vector<std::string>& lines);

private:
    void EndLine(std::vector<std::string>& lines);
    std::string line_;
    bool afterCr_ = false;  // an LF right after a CR ends no second line
};

}  // namespace search
