/*
 * Turns names into the bytes of a list file and puts them on disk as a new file. The bytes go to a
 * file beside the target, which gets its final name only through PlaceNewFile.
 */
#include "search/list_file.h"

#include "framework/string_collection.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace search {

std::string ListFileBytes(const TStringCollection& names) {
    std::size_t size = 0;
    // Two extra bytes a name for CR LF: "Rose" and "Lily" need 6 + 6 = 12.
    names.ForEach([&size](const std::string& name) { size += name.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    names.ForEach([&bytes](const std::string& name) { bytes.append(name).append("\r\n"); });
    return bytes;
}

platform::DosCode WriteListFile(const std::string& path, const TStringCollection& names) {
    if (platform::EntryExists(path, platform::EntryKind::Any)) return platform::kDosFileExists;
    const std::string bytes = ListFileBytes(names);
    platform::File out;
    platform::DosCode rc = out.Create(platform::BesidePath(path));
    if (rc == platform::kDosOk) rc = out.Write(bytes.data(), bytes.size());
    if (rc == platform::kDosOk) rc = out.Commit();
    // Closed even after a failure, but an earlier code takes precedence over the one from Close.
    const platform::DosCode closed = out.Close();
    return platform::PlaceNewFile(path, rc != platform::kDosOk ? rc : closed);
}

}  // namespace search
