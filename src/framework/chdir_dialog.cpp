/*
 * Keeps a path line and a directory tree in step and, on cmOK, makes the line's path the process's
 * current directory. ShowDirectory rebuilds the tree and then writes the line, while moving in the
 * focused tree writes the line only. Selecting in the tree and the Chdir button both arrive in
 * HandleEvent, which takes the path from whichever sent the event and calls ShowDirectory again.
 * Nodes keep the disk spelling and the line holds converted text, so typed text is resolved back
 * to a disk name before use.
 */
#include "framework/chdir_dialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "framework/controls.h"
#include "framework/history.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/list_viewer.h"
#include "framework/msgbox.h"
#include "framework/scroll_bar.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

// The tree: the path's components from the root, then the subdirectories of the last.
class TDirTree : public TListViewer {
public:
    TDirTree(const TRect& bounds, TScrollBar* bar, TInputLine* line) : TListViewer(bounds, bar), line_(line) {}

    struct Node {
        std::string path;   // as on disk
        std::string shown;  // indented by depth, in CP437
    };
    std::vector<Node> nodes;

    std::string GetText(int item, int maxChars) const override {
        return nodes[static_cast<std::size_t>(item)].shown.substr(0, static_cast<std::size_t>(std::max(0, maxChars)));
    }
    // The line is written only while the tree has the focus, so a refill started from another
    // control leaves it to ShowDirectory.
    void FocusItem(int item) override {
        TListViewer::FocusItem(item);
        if ((state & sfFocused) && item < static_cast<int>(nodes.size())) {
            line_->SetText(platform::DiskNameToText(nodes[static_cast<std::size_t>(item)].path));
        }
    }
    // Enter is taken before the base class sees it and then cleared, so it does not go on to press
    // the dialog's default button.
    void HandleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyCode == kbEnter && range > 0) {
            SelectItem(focused);
            ClearEvent(event);
            return;
        }
        TListViewer::HandleEvent(event);
    }
    // For "/usr/lib" the nodes are "/", "/usr" (2 spaces) and "/usr/lib" (4 spaces), current is 2,
    // and a subdirectory gcc becomes "/usr/lib/gcc" with 6 spaces.
    void Fill(const std::string& dir) {
        nodes.clear();
        std::string path = "/";
        nodes.push_back({"/", "/"});
        int depth = 1;
        int current = 0;
        for (const auto& part : fs::path(dir).relative_path()) {
            // A trailing slash makes the path iterator yield an empty last part, which would add a
            // bogus node.
            if (part.empty()) continue;
            path += part.string();
            nodes.push_back({path, Indented(depth, part.string())});
            path += '/';
            ++depth;
            current = static_cast<int>(nodes.size()) - 1;
        }
        std::vector<std::string> subs;
        std::error_code ec;
        // With ec nothing is thrown: an unreadable directory just leaves the tree with the path's
        // own components.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, so that one entry whose kind can't be read is skipped without
            // ending the loop.
            std::error_code kindError;
            const std::string name = it->path().filename().string();
            if (!platform::IsHiddenName(name) && it->is_directory(kindError)) subs.push_back(name);
        }
        std::sort(subs.begin(), subs.end());
        for (const std::string& s : subs) {
            nodes.push_back({path + s, Indented(depth, s)});
        }
        focused = current;
        topItem = 0;
        SetRange(static_cast<int>(nodes.size()));
        FocusItem(current);
    }

private:
    static std::string Indented(int depth, const std::string& diskName) {
        return std::string(static_cast<std::size_t>(depth) * 2, ' ') + platform::DiskNameToText(diskName);
    }
    TInputLine* line_;
};

namespace {

// The folder the dialog's line names, as spelled on disk.
std::string FolderOnDisk(const std::string& typed) {
    // A path that can't be resolved is passed on as expanded, and the caller's own directory check
    // rejects it.
    const std::string full = platform::ExpandPath(typed);
    return platform::ResolveExisting(full).value_or(full);
}

}  // namespace

TChDirDialog::TChDirDialog(std::uint16_t, std::uint8_t histId) : TDialog(TRect(0, 0, 52, 19), "Change Directory") {
    options |= ofCentered;
    dirLine_ = Insert(std::make_unique<TInputLine>(TRect(3, 3, histId ? 37 : 40, 4), 255));
    Insert(std::make_unique<TLabel>(TRect(2, 2, 20, 3), "Directory ~n~ame", dirLine_));
    if (histId) Insert(std::make_unique<THistory>(TRect(37, 3, 40, 4), dirLine_, histId));
    TScrollBar* bar = Insert(std::make_unique<TScrollBar>(TRect(37, 6, 38, 17)));
    tree_ = Insert(std::make_unique<TDirTree>(TRect(3, 6, 37, 17), bar, dirLine_));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 19, 6), "Directory ~t~ree", tree_));
    Insert(std::make_unique<TButton>(TRect(40, 6, 50, 8), "O~K~", cmOK, bfDefault));
    Insert(std::make_unique<TButton>(TRect(40, 9, 50, 11), "~C~hdir", cmShowDirectory, bfNormal));
    Insert(std::make_unique<TButton>(TRect(40, 12, 50, 14), "Cancel", cmCancel, bfNormal));
    std::error_code ec;
    ShowDirectory(fs::current_path(ec).string());
    dirLine_->Select();
}

// The line is set last because Fill may already have written the focused node's path into it.
void TChDirDialog::ShowDirectory(const std::string& path) {
    tree_->Fill(path);
    dirLine_->SetText(platform::DiskNameToText(path));
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if ((event.what == evCommand && event.command == cmShowDirectory) ||
        (event.what == evBroadcast && event.command == cmListItemSelected && event.info == tree_)) {
        // This must be a copy: ShowDirectory clears the nodes that the path came from.
        const std::string path = event.what == evCommand ? FolderOnDisk(dirLine_->data)
                                                         : tree_->nodes[static_cast<std::size_t>(tree_->focused)].path;
        std::error_code ec;
        if (fs::is_directory(path, ec)) ShowDirectory(path);
        ClearEvent(event);
    }
}

bool TChDirDialog::Valid(std::uint16_t command) {
    if (command != cmOK) return TDialog::Valid(command);
    std::string path = dirLine_->data;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    std::error_code ec;
    // An empty path leaves ec clear, hence the separate test for it below.
    if (!path.empty()) fs::current_path(FolderOnDisk(path), ec);
    if (path.empty() || ec) {
        messageBox(Centred("Invalid directory"), mfError | mfOKButton);
        return false;
    }
    return true;
}
