/*
 * Prints the records found for the names, kBlocksPerPage to a page, until a write fails or
 * keepGoing says stop.
 */
#include "output/print_pages.h"

namespace output {
namespace {

std::string PageLine(int page) { return "Page:" + std::to_string(page); }

std::string PageEnd() { return std::string(kLineEnd) + kFormFeed; }

}  // namespace

bool PrintPages(OutputDevice& out, const views::BorderSet& borders, const views::DisplayLabels& labels,
                const std::vector<std::string>& names, const PrintSource& source) {
    int page = 1;
    int blocksOnPage = 0;
    bool ok = out.Write(PageLine(page));
    for (const std::string& name : names) {
        if (!ok || !source.keepGoing()) break;
        if (!source.find(name)) continue;
        // The page turns only once another record is found, so a full last page is not followed by
        // an empty one.
        if (blocksOnPage == kBlocksPerPage) {
            ok = out.Write(PageEnd() + PageLine(++page));
            blocksOnPage = 0;
        }
        ok = ok && views::WriteRecordBlock([&out](std::string_view text) { return out.Write(text); }, borders,
                                           labels, source.field);
        ++blocksOnPage;
    }
    // Written also after a stop or a failure, to end the page; a stop alone still returns true.
    return out.Write(PageEnd()) && ok;
}

}  // namespace output
