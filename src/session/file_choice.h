// Choosing a file by name, as the program's file commands do.
//   ChooseFileName  the framework's file dialog with the name label "~N~ame" and the file
//                   name history (list 100), run with ExecDialog and starting on the
//                   wildcard; each chosen path goes to the command's check. After a
//                   refusal (the check has shown its warning) the dialog opens again in
//                   the chosen file's folder with the name as typed in its name line, so
//                   the user mends it there; Cancel ends. True when the check took a path
//   RefuseExisting  the warning NAME + " already exists.  Try another name."
//   WithExtension   the path with its extension made exactly ext (any other extension, or
//                   none, is replaced); nothing when its name part is empty
//   NameOnDisk      the name and extension of an existing file as spelled on disk, in the
//                   program's text (what messages about an existing file show)
//   RefuseIfNotRegularFile  for an existing entry that is not a regular file (a folder, a
//                   pipe, a device) the warning NAME + " is not a regular file.  Try again."
//                   and true; false for a regular file
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace session {

// What a command makes of the path chosen in its file dialog.
enum class NameVerdict {
    Taken,  // the command goes on with it
    Refused,  // the command has said why not: the dialog opens again on the name
    Ended,  // the command ends
};
using NameCheck = std::function<NameVerdict(const std::string& path)>;

bool ChooseFileName(std::string_view wildcard, std::string_view title, std::uint16_t buttons, std::uint16_t helpCtx,
                    const NameCheck& check);
void RefuseExisting(const std::string& path);
std::optional<std::string> WithExtension(std::string_view path, std::string_view ext);
std::string NameOnDisk(const std::string& path);
bool RefuseIfNotRegularFile(const std::string& path);

}  // namespace session
