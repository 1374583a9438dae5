// TextLineSplitter: the lines of a text file fed to it in pieces of any size. CR LF, CR
// alone and LF alone each end a line, so files written on any system read alike; a line
// longer than the rules' maxLength keeps its first maxLength characters; every other byte
// is kept as it is. With skipEmpty, empty lines are not given; with dropEndOfFile, a
// Ctrl-Z (26) that ends the file is dropped, as DOS editors wrote one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextLineSplitter {
public:
    struct Rules {
        std::size_t maxLength;
        bool skipEmpty;
        bool dropEndOfFile;
    };

    explicit TextLineSplitter(Rules rules) : rules_(rules) {}
    // Appends the lines that chunk completes to lines.
    void Feed(std::string_view chunk, std::vector<std::string>& lines);
    // Appends the last line when the file did not end with a line end.
    void Finish(std::vector<std::string>& lines);

private:
    void EndLine(std::vector<std::string>& lines);
    Rules rules_;
    std::string line_;
    bool afterCr_ = false;  // an LF right after a CR ends no second line
};

}  // namespace platform
