// File names as the program uses them: DOS-style names resolved case-blind on a
// case-sensitive file system, path parts, wildcards and existence tests.
//
// A name that must exist is resolved component by component: the exact spelling first,
// else a case-blind match (the first one in byte order when several differ only in case).
// Case-blind, the letters that have a CP437 form are folded as the program upper-cases
// text (so é matches É, and í matches I as well as Í).
// A derived name (NAME.IND beside NAME.DBF) takes an existing case-blind match, else the
// base as spelled plus the extension as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PathParts {
    std::string dir;   // with its trailing "/", empty for a bare name
    std::string name;  // without extension
    std::string ext;   // with its leading ".", empty when there is none
};

PathParts SplitPath(std::string_view path);
// Absolute form of path against the current directory, with "." and ".." folded.
std::string ExpandPath(std::string_view path);
bool HasWildcards(std::string_view name);  // "?" or "*" in the name
// Matches a DOS-style wildcard pattern ("*.DBF", "PL?NTS.*") against a name, case-blind.
bool WildcardMatch(std::string_view pattern, std::string_view name);
bool SameNameCaseBlind(std::string_view a, std::string_view b);
// Names on disk are UTF-8 (one that is not is taken as CP437 bytes, as DOS wrote them);
// the program's text is CP437. DiskNameToText gives the CP437 form of a name or path read
// from the disk, kNoCp437Form standing for each character that has none. Resolving a name
// matches that stand-in against any character without a CP437 form, so such a name still
// opens under its own spelling.
inline constexpr char kNoCp437Form = '\xA8';  // ¿
std::string DiskNameToText(std::string_view diskName);
// The disk's form of a path the program names (typed text in CP437, or a spelling read
// from the disk): each component that exists as spelled keeps that spelling, one that is
// valid UTF-8 is kept too, and any other is written as the UTF-8 form of its CP437 text.
std::string DiskSpelling(std::string_view path);
// A hidden entry of a folder: its name begins with a dot. Lists of files and folders leave it out.
inline bool IsHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

// The real spelling of an existing entry, or nothing.
std::optional<std::string> ResolveExisting(std::string_view path);
// dir + name + ext, taking the spelling of an existing case-blind match.
std::string DerivedName(std::string_view baseWithoutExt, std::string_view ext);

enum class EntryKind {
    Any,          // files and directories alike
    RegularFile,  // regular files only
};
bool EntryExists(std::string_view path, EntryKind kind);

}  // namespace platform
