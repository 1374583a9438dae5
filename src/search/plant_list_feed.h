// How the scans feed the Plant List (through views/window_messages.h).
//   ListHooks      scan hooks that list every name found, stop on the framework's low-memory
//                  test and, with a progress notice, show the running count in it
//   PlantListFeed  the same hooks for a scan that may find very many names: they go to the
//                  list in batches (cmListAddNames), one redraw a batch; the names still
//                  held go at Flush or when the feed ends. A scan's own batches (addNames)
//                  go on to the list as they are, after the names held. Given counts the
//                  names given to it.
//   WarnIfStopped  the warning for a scan that low memory stopped
//   ReportFound    after a search that ran to its end: with no name found, the box "No
//                  matching plants found." with the hint below it; else the count of names
//                  found in the Plant List's information pane
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/name_scan.h"
#include "session/program_state.h"

namespace views {
class ProgressNotice;
}

namespace search {

ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress);

class PlantListFeed {
public:
    PlantListFeed(const session::DataFileState& file, views::ProgressNotice* progress);
    ~PlantListFeed() { Flush(); }
    PlantListFeed(const PlantListFeed&) = delete;
    PlantListFeed& operator=(const PlantListFeed&) = delete;
    // Valid while the feed lives.
    const ScanHooks& Hooks() const { return hooks_; }
    void Flush();
    std::int64_t Given() const { return given_; }

private:
    void Send(std::span<const std::string_view> names) const;

    const session::DataFileState& file_;
    std::vector<std::string> pending_;
    std::int64_t given_ = 0;
    ScanHooks hooks_;
};

void WarnIfStopped(ScanEnd end);
void ReportFound(const session::DataFileState& file, std::int64_t found, std::string_view hint);

}  // namespace search
