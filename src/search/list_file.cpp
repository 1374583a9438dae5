#include "search/list_file.h"

#include "framework/string_collection.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace search {

std::string ListFileBytes(const TStringCollection& names) {
    std::size_t size = 0;
    names.ForEach([&size](const std::string& name) { size += name.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    names.ForEach([&bytes](const std::string& name) { bytes.append(name).append("\r\n"); });
    return bytes;
}

platform::DosCode WriteListFile(const std::string& path, const TStringCollection& names) {
    if (platform::EntryExists(path, platform::EntryKind::Any)) return platform::kDosFileExists;
    const std::string beside = platform::BesidePath(path);
    const std::string bytes = ListFileBytes(names);
    platform::File out;
    platform::DosCode rc = out.Create(beside);
    if (rc == platform::kDosOk) rc = out.Write(bytes.data(), bytes.size());
    if (rc == platform::kDosOk) rc = out.Commit();
    const platform::DosCode closed = out.Close();
    if (rc == platform::kDosOk) rc = closed;
    // A file that appeared while the list was written is not replaced.
    if (rc == platform::kDosOk) rc = platform::RenameWithoutReplacing(beside, path);
    if (rc != platform::kDosOk) (void)platform::RemoveFile(beside);  // a half-written list must not stay
    return rc;
}

}  // namespace search
