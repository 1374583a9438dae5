/*
 * Lays the found records out in pages, with one write for each step. A page is ended only when
 * another record is there to follow, so a full last page brings no empty one after it.
 */
#include "print/print_pages.h"

namespace print {
namespace {

void AddPageLine(std::string& text, int page) { text.append("Page:").append(std::to_string(page)); }

void AddPageEnd(std::string& text) { text.append(kLineEnd).push_back(kFormFeed); }

}  // namespace

bool PrintPages(OutputDevice& out, const views::BorderSet& borders, const views::DisplayLabels& labels,
                const std::vector<std::string>& names, const PrintSource& source) {
    const views::RecordBlockLayout layout(borders, labels);
    int page = 1;
    int blocksOnPage = 0;
    // The text of one step, reused so that a record costs one write and no new buffer.
    std::string text;
    AddPageLine(text, page);
    bool ok = out.Write(text);
    for (const std::string& name : names) {
        if (!ok || !source.keepGoing()) break;
        if (!source.find(name)) continue;
        text.clear();
        // With three blocks to a page, the fourth record's write carries the page end, "Page:2"
        // and the block.
        if (blocksOnPage == kBlocksPerPage) {
            AddPageEnd(text);
            AddPageLine(text, ++page);
            blocksOnPage = 0;
        }
        layout.Append(text, source.field);
        ok = out.Write(text);
        ++blocksOnPage;
    }
    text.clear();
    AddPageEnd(text);
    // The page end is attempted even after a stop or failure, hence the write before ok.
    return out.Write(text) && ok;
}

}  // namespace print
