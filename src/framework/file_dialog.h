// TFileDialog: picks a file name. From the top: the name line (with its label and the
// drop-down of history list histId), the list of files that match the wildcard and the
// list of directories (".." first), the buttons (OK and/or Open, Cancel, Help as the
// options say) and a line with the directory and wildcard shown.
// Moving in the file list puts the focused name into the name line; Enter or a double
// click on a directory enters it. OK/Open (or Enter elsewhere) takes the name line: a
// name with wildcards becomes the new wildcard (its directory part, if any, is entered),
// a directory is entered, anything else ends the dialog with that file, made absolute
// against the shown directory, which is recorded in the history list.
// Data: TDataString<255>, the file name (in: the initial name line; out: the full path).
#pragma once

#include <string>

#include "framework/dialog.h"

class TInputLine;
class TFileList;
class TDirList;
class TStaticText;

constexpr std::uint16_t fdOKButton = 0x0001, fdOpenButton = 0x0002, fdHelpButton = 0x0008;
constexpr std::uint16_t cmFileOpen = 800;

class TFileDialog : public TDialog {
public:
    TFileDialog(std::string_view wildcard, std::string_view title, std::string_view inputName,
                std::uint16_t options, std::uint8_t histId);

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
    std::size_t DataSize() const override;
    void GetData(void* record) const override;
    void SetData(const void* record) override;

    // The chosen file (absolute) after the dialog ended with OK or Open.
    const std::string& FileName() const { return fileName_; }
    const std::string& Directory() const { return directory_; }
    const std::string& WildCard() const { return wildcard_; }

private:
    void ReadDirectory();
    void EnterDirectory(const std::string& path);
    bool TakeName();  // true when the name line names a file to end with
    TInputLine* nameLine_;
    TFileList* files_;
    TDirList* dirs_;
    TStaticText* info_;
    std::string wildcard_;
    std::string directory_;  // absolute, with a trailing "/"
    std::string fileName_;
    std::uint8_t histId_;
};
