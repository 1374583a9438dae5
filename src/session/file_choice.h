// Choosing a file by name, as the program's file commands do.
//   ChooseFileName  the framework's file dialog with the name label "~N~ame" and the file
//                   name history (list 100), run with ExecDialog and starting on the
//                   wildcard; the chosen path, or empty for Cancel
//   WithExtension   the path with its extension made exactly ext (any other extension, or
//                   none, is replaced); nothing when its name part is empty
//   NameOnDisk      the name and extension of an existing file as spelled on disk, in the
//                   program's text (what messages about an existing file show)
//   RefuseIfNotRegularFile  for an existing entry that is not a regular file (a folder, a
//                   pipe, a device) the warning NAME + " is not a regular file.  Try again."
//                   and true; false for a regular file
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace session {

std::string ChooseFileName(std::string_view wildcard, std::string_view title, std::uint16_t buttons,
                           std::uint16_t helpCtx);
std::optional<std::string> WithExtension(std::string_view path, std::string_view ext);
std::string NameOnDisk(const std::string& path);
bool RefuseIfNotRegularFile(const std::string& path);

}  // namespace session
