// TextLineSplitter: the lines of a text file fed to it in pieces of any size. CR LF, CR
// alone and LF alone each end a line, so files written on any system read alike; a line
// longer than the rules' maxLength keeps its first maxLength characters; every other byte
// is kept as it is. With skipEmpty, empty lines are not given; with dropEndOfFile, a
// Ctrl-Z (26) that ends the file is dropped, as DOS editors wrote one.
// Lines are given either appended to a vector or one by one to a LineSink, as views valid
// only during the call (a line that lies whole in one piece is not copied); a sink that
// returns false stops the splitting, and the splitter is then not fed again.
#pragma once

#include <cstddef>
#include <functional>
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
    // Takes one line; false stops the splitting.
    using LineSink = std::function<bool(std::string_view line)>;

    explicit TextLineSplitter(Rules rules) : rules_(rules) {}
    // Gives take the lines that chunk completes, in order; false when take stopped.
    bool Feed(std::string_view chunk, const LineSink& take);
    // Gives take the last line when the file did not end with a line end.
    bool Finish(const LineSink& take);
    // Appends the lines that chunk completes to lines.
    void Feed(std::string_view chunk, std::vector<std::string>& lines);
    // Appends the last line when the file did not end with a line end.
    void Finish(std::vector<std::string>& lines);

private:
    bool EndLine(std::string_view line, const LineSink& take);
    Rules rules_;
    std::string line_;  // the start of a line that the next piece goes on with
    bool afterCr_ = false;  // an LF right after a CR ends no second line
};

}  // namespace platform
