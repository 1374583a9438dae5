/*
 * Runs a file picker in which the name line, file list and directory list share one directory and
 * one wildcard. The file list copies its focused name into the name line, and a choice in either
 * list reaches the dialog as a broadcast that enters a directory or posts cmOK. Accepting goes
 * through Valid: TakeName either moves to another directory or wildcard and keeps the dialog open,
 * or stores the absolute path that GetData hands out. EnterDirectory changes the directory alone,
 * so ReadDirectory has to follow it to refill the lists.
 */
#include "framework/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "framework/controls.h"
#include "framework/data_string.h"
#include "framework/history.h"
#include "framework/history_block.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/list_viewer.h"
#include "framework/scroll_bar.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

// A list of names given as a vector (files or directories of one directory).
class TNameList : public TListViewer {
public:
    using TListViewer::TListViewer;
    // Expects item to be a valid index into names; a negative maxChars counts as zero and gives an
    // empty string.
    std::string GetText(int item, int maxChars) const override {
        return names[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(0, maxChars)));
    }
    // Position and range change together with the names, so an index left over from a longer list
    // cannot point past the end of the new one.
    void NewNames(std::vector<std::string> n) {
        names = std::move(n);
        focused = 0;
        topItem = 0;
        SetRange(static_cast<int>(names.size()));
    }
    std::string Focused() const { return range > 0 ? names[static_cast<std::size_t>(focused)] : std::string(); }
    std::vector<std::string> names;
};

class TFileList : public TNameList {
public:
    TFileList(const TRect& bounds, TScrollBar* bar, TInputLine* line) : TNameList(bounds, bar), line_(line) {}
    // Copies the name only while this list has the focus, so a position change made from elsewhere
    // does not overwrite what the user typed.
    void FocusItem(int item) override {
        TNameList::FocusItem(item);
        if (state & sfFocused) line_->SetText(Focused());
    }
    void SetState(std::uint16_t flag, bool enable) override {
        TNameList::SetState(flag, enable);
        // An empty list is skipped, since Focused() would return an empty string and wipe the name
        // line.
        if ((flag & sfFocused) && enable && range > 0) line_->SetText(Focused());
    }
    // Works on the focused item and ignores its argument. The name line is set before the
    // broadcast because the dialog answers with cmOK, and TakeName then reads that line.
    void SelectItem(int) override {
        line_->SetText(Focused());
        message(owner, evBroadcast, cmListItemSelected, this);
    }

private:
    TInputLine* line_;
};

class TDirList : public TNameList {
public:
    using TNameList::TNameList;
    // Enter selects the focused directory and is cleared so that it goes no further; with an empty
    // list it takes the base class's course.
    void HandleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyCode == kbEnter && range > 0) {
            SelectItem(focused);
            ClearEvent(event);
            return;
        }
        TNameList::HandleEvent(event);
    }
};

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 20;

// Lets names be appended to a directory without a separator: "/home" becomes "/home/", "/" stays
// as it is and an empty string becomes "/".
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

TFileDialog::TFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputName,
                         std::uint16_t opts, std::uint8_t histId)
    : TDialog(TRect(0, 0, kWidth, kHeight), title), histId_(histId) {
    options |= ofCentered;
    // Created first because the label, the history button and the file list are all given this
    // pointer.
    nameLine_ = Insert(std::make_unique<TInputLine>(TRect(3, 3, 45, 4), 255));
    Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputName) + 1, 3), inputName, nameLine_));
    Insert(std::make_unique<THistory>(TRect(45, 3, 48, 4), nameLine_, histId));
    TScrollBar* fileBar = Insert(std::make_unique<TScrollBar>(TRect(30, 6, 31, 16)));
    files_ = Insert(std::make_unique<TFileList>(TRect(3, 6, 30, 16), fileBar, nameLine_));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "~F~iles", files_));
    TScrollBar* dirBar = Insert(std::make_unique<TScrollBar>(TRect(46, 6, 47, 16)));
    dirs_ = Insert(std::make_unique<TDirList>(TRect(33, 6, 46, 16), dirBar));
    Insert(std::make_unique<TLabel>(TRect(32, 5, 46, 6), "~D~irectories", dirs_));
    int y = 3;
    bool isDefault = true;
    // Stacks the buttons three rows apart from row 3. The first one made becomes the default, so
    // Open takes that role from OK when both are asked for.
    auto button = [&](std::string_view text, std::uint16_t cmd) {
        Insert(std::make_unique<TButton>(TRect(50, y, 61, y + 2), text, cmd, isDefault ? bfDefault : bfNormal));
        isDefault = false;
        y += 3;
    };
    if (opts & fdOpenButton) button("~O~pen", cmFileOpen);
    // OK also appears when neither flag is set, so the dialog has a button to accept with.
    if ((opts & fdOKButton) || !(opts & fdOpenButton)) button("O~K~", cmOK);
    button("Cancel", cmCancel);
    if (opts & fdHelpButton) button("~H~elp", cmHelp);
    info_ = Insert(std::make_unique<TStaticText>(TRect(3, 17, 61, 18), ""));
    std::error_code ec;
    directory_ = WithSlash(fs::current_path(ec).string());
    EnterDirectory(std::string(platform::SplitPath(wildcard).dir));
    wildcard_ = platform::SplitPath(wildcard).name + platform::SplitPath(wildcard).ext;
    if (wildcard_.empty()) wildcard_ = "*";
    ReadDirectory();
    nameLine_->SetText(wildcard_);
    nameLine_->Select();
}

// Leaves directory_ as it was when the path is empty or does not lead to a directory, so callers
// can go on to ReadDirectory either way.
void TFileDialog::EnterDirectory(const std::string& path) {
    if (path.empty()) return;
    const std::string full = platform::ExpandPath(path.front() == '/' ? path : directory_ + path);
    const std::string onDisk = platform::ResolveExisting(full).value_or(full);
    std::error_code ec;
    if (fs::is_directory(onDisk, ec)) directory_ = WithSlash(onDisk);
}

void TFileDialog::ReadDirectory() {
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    if (directory_ != "/") dirs.emplace_back("..");
    std::error_code ec;
    // The error_code forms do not throw. A directory that cannot be opened gives an empty loop,
    // and an error midway ends it with the names read so far.
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = platform::DiskNameToText(it->path().filename().string());
        if (platform::IsHiddenName(name)) continue;
        // Kept apart from ec so that one entry whose kind cannot be read does not end the loop; it
        // is then treated as a file. Directories are listed whatever the wildcard is.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            dirs.push_back(name);
        } else if (platform::WildcardMatch(wildcard_, name)) {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    // Starts past ".." to keep it first; a name such as "+x" would otherwise sort before it.
    std::sort(dirs.begin() + (directory_ != "/" ? 1 : 0), dirs.end());
    files_->NewNames(std::move(files));
    dirs_->NewNames(std::move(dirs));
    info_->text = platform::DiskNameToText(directory_) + wildcard_;
    info_->DrawView();
}

// Returns true only when the text is accepted as a file name. The other outcomes return false,
// which makes Valid refuse and keeps the dialog running.
bool TFileDialog::TakeName() {
    std::string text = nameLine_->data;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.empty()) return false;
    const std::string path = text.front() == '/' ? text : directory_ + text;
    const platform::PathParts parts = platform::SplitPath(path);
    if (platform::HasWildcards(parts.name + parts.ext)) {
        EnterDirectory(parts.dir);
        wildcard_ = parts.name + parts.ext;
        ReadDirectory();
        nameLine_->SetText(wildcard_);
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(platform::ResolveExisting(path).value_or(path), ec)) {
        EnterDirectory(path);
        ReadDirectory();
        nameLine_->SetText(wildcard_);
        return false;
    }
    // Whether the file exists is not checked, so the name of a new file is accepted too. The
    // history list gets the trimmed text as typed, not the absolute path.
    fileName_ = platform::ExpandPath(path);
    HistoryBlock().Add(histId_, text);
    return true;
}

// More than a query for OK and Open: TakeName may reread the lists and rewrite the name line
// before it refuses.
bool TFileDialog::Valid(std::uint16_t command) {
    if (command == cmOK || command == cmFileOpen) return TakeName();
    return TDialog::Valid(command);
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evCommand && event.command == cmFileOpen && (state & sfModal)) {
        EndModal(cmFileOpen);
        ClearEvent(event);
    } else if (event.what == evBroadcast && event.command == cmListItemSelected) {
        // The sender in info tells the two lists apart.
        if (event.info == dirs_) {
            EnterDirectory(dirs_->Focused());
            ReadDirectory();
            nameLine_->SetText(wildcard_);
            ClearEvent(event);
        } else if (event.info == files_) {
            // Posts the command instead of ending the dialog here, so a chosen file takes the same
            // course as the OK button.
            PutEvent(TEvent::Command(cmOK));
            ClearEvent(event);
        }
    }
}

// The record is a single string, in place of the joined data of all subviews that a group
// exchanges by default.
std::size_t TFileDialog::DataSize() const { return sizeof(TDataString<255>); }

void TFileDialog::GetData(void* record) const {
    // Until a name has been accepted fileName_ is empty, and the text of the name line is given
    // instead.
    WriteDataString(record, 255, fileName_.empty() ? nameLine_->data : fileName_);
}

void TFileDialog::SetData(const void* record) {
    const std::string name = ReadDataString(record, 255);
    // An empty record keeps the wildcard that the constructor put into the line.
    if (!name.empty()) nameLine_->SetText(name);
}
