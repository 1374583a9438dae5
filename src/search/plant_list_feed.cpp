/*
 * Passes the names a scan finds on to the Plant List, singly or in batches, and shows the boxes
 * that end a search. A feed's hooks copy single names into pending_ and send them once 4096 are
 * held, while ready-made batches skip that copy. Both ways add to given_ and end in Send.
 */
#include "search/plant_list_feed.h"

#include "framework/memory.h"
#include "framework/msgbox.h"
#include "views/notice_windows.h"
#include "views/window_messages.h"

namespace search {
namespace {

// Enough names a batch that a redraw costs nothing beside them, few enough to stay small.
constexpr std::size_t kBatchSize = 4096;

ScanHooks NoticeHooks(views::ProgressNotice* progress) {
    ScanHooks hooks;
    hooks.lowMemory = [] { return LowMemory(); };
    if (progress) hooks.showCount = [progress](std::int64_t count) { progress->Show(count); };
    return hooks;
}

}  // namespace

// The hooks keep a reference to file and the bare progress pointer, so both must outlive them.
ScanHooks ListHooks(const session::DataFileState& file, views::ProgressNotice* progress) {
    ScanHooks hooks = NoticeHooks(progress);
    hooks.addName = [&file](const std::string& name) { views::ListName(file, name); };
    return hooks;
}

PlantListFeed::PlantListFeed(const session::DataFileState& file, views::ProgressNotice* progress)
    : file_(file), hooks_(NoticeHooks(progress)) {
    pending_.reserve(kBatchSize);
    // Both lambdas hold this, so hooks copied into another feed would still fill this one.
    hooks_.addName = [this](const std::string& name) {
        ++given_;
        pending_.push_back(name);
        if (pending_.size() == kBatchSize) Flush();
    };
    hooks_.addNames = [this](std::span<const std::string_view> names) {
        given_ += static_cast<std::int64_t>(names.size());
        Flush();
        Send(names);
    };
}

void PlantListFeed::Flush() {
    if (pending_.empty()) return;
    const std::vector<std::string_view> names(pending_.begin(), pending_.end());
    // The views point into the strings of pending_, so clearing must wait until Send returns.
    Send(names);
    pending_.clear();
}

void PlantListFeed::Send(std::span<const std::string_view> names) const { views::ListNames(file_, names); }

void WarnIfStopped(ScanEnd end) {
    // Complete and TableError both pass without a box here.
    if (end == ScanEnd::LowMemory) {
        messageBox("Search operation stopped due to low memory.  Use caution!", mfWarning | mfOKButton);
    }
}

void ReportFound(const session::DataFileState& file, std::int64_t found, std::string_view hint) {
    if (found == 0) {
        messageBox("No matching plants found.\n" + std::string(hint), mfInformation | mfOKButton);
        return;
    }
    views::ShowSearchResult(file, found);
}

}  // namespace search
