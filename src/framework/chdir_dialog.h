// TChDirDialog: changes the current directory. The directory line (with the drop-down
// of history list histId when it is not 0) holds the path; the tree below shows the
// current path from the root down, one level per indent, followed by the subdirectories
// of the last one. Moving in the tree puts the focused directory into the line; Enter or
// a double click in the tree, or the Chdir button, makes it the shown directory without
// closing. OK changes the process's current directory to the line's path and ends; a
// path that is no directory gives "Invalid directory" and the dialog stays. Cancel
// changes nothing. It carries no data. No options are defined yet (callers pass 0).
#pragma once

#include <string>

#include "framework/dialog.h"

class TInputLine;
class TDirTree;

// The Chdir button's command: show the directory line's path in the tree (not the command
// that opens this dialog).
constexpr std::uint16_t cmShowDirectory = 801;

class TChDirDialog : public TDialog {
public:
    TChDirDialog(std::uint16_t options, std::uint8_t histId);

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
    std::size_t DataSize() const override { return 0; }
    void GetData(void*) const override {}
    void SetData(const void*) override {}

    void ShowDirectory(const std::string& path);

private:
    TInputLine* dirLine_;
    TDirTree* tree_;
};
