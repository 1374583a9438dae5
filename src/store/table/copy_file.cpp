// CopyFile: a byte-for-byte copy that keeps the file's date and time. The copy is written
// beside the destination (DESTINATION.$$$), committed and renamed over it only when whole,
// so that a failure or a kill leaves an older file of that name as it was.
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

constexpr std::size_t kBlockSize = 65520;

// Copies in to the new file beside `to`, with the date and time of the source and the
// permissions of a file at `to` that it is to replace; the failure's code, reported with its
// message.
TableCode WriteCopy(platform::File& in, const std::string& to, const std::string& readFailure,
                    const std::string& writeFailure) {
    platform::File out;
    if (TableCode rc = out.Create(platform::BesidePath(to))) return ReportError(rc, writeFailure);
    std::vector<char> block(kBlockSize);
    for (;;) {
        std::size_t got = 0;
        if (TableCode rc = in.Read(block.data(), block.size(), &got)) return ReportError(rc, readFailure);
        if (got == 0) break;
        if (TableCode rc = out.Write(block.data(), got)) return ReportError(rc, writeFailure);
    }
    if (TableCode rc = out.Commit()) return ReportError(rc, writeFailure);
    if (TableCode rc = out.TakeTimesOf(in.Path())) return ReportError(rc, writeFailure);
    // Best effort: a copy that keeps default permissions still holds the whole table.
    if (platform::EntryExists(to, platform::EntryKind::RegularFile)) (void)out.TakeModeOf(to);
    if (TableCode rc = out.Close()) return ReportError(rc, writeFailure);
    return 0;
}

}  // namespace

TableCode CopyFile(std::string_view source, std::string_view destination) {
    ClearErrorCode();
    const std::string from = platform::ResolveExisting(platform::ExpandPath(source)).value_or(std::string(source));
    const std::string to = platform::ExpandPath(destination);
    const std::string context = " [CopyFile(" + std::string(source) + "," + std::string(destination) + ")]";
    const std::string readFailure = "Error reading " + std::string(source) + context;
    const std::string writeFailure = "Error writing " + std::string(destination) + context;
    // An open table is brought up to date first, so that the copy holds all of it.
    if (int area = AreaUsing(from, 0)) {
        if (TableCode rc = FlushArea(Area(area))) return rc;
    }
    // A file is never copied onto itself.
    if (platform::ResolveExisting(to).value_or(to) == from) return ReportError(platform::kDosAccessDenied, writeFailure);

    platform::File in;
    if (TableCode rc = in.Open(from, platform::OpenMode::Read)) return ReportError(rc, readFailure);
    if (TableCode rc = platform::RefuseReadOnly(to)) return ReportError(rc, writeFailure);
    const std::string beside = platform::BesidePath(to);
    TableCode rc = WriteCopy(in, to, readFailure, writeFailure);
    if (rc == 0) {
        rc = platform::ReplaceWithBeside(to);
        if (rc != 0) ReportError(rc, writeFailure);
    }
    if (rc != 0) (void)platform::RemoveFile(beside);  // what is left is not under the destination's name
    return rc;
}

}  // namespace store::table
