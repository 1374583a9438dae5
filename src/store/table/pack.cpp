// Pack: removes the records marked deleted. The packed table is written beside the
// original (NAME.DBF.pack), committed, and renamed over the original, so that a failure
// or a kill at any moment leaves either the old table or the packed one. With nothing
// marked the table is only cut after its last record and restamped, in place.
#include <cstring>

#include "platform/clock.h"
#include "platform/file.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Writes the header (restamped, code page 437 declared where it declared none) and the
// records not marked deleted to `out`.
TableCode WritePacked(WorkArea& area, platform::File& out, RecordNumber* kept) {
    RecordFile& file = *area.file;
    std::vector<std::uint8_t> header(area.layout.headerLength);
    std::size_t got = 0;
    if (TableCode rc = file.File().ReadAt(0, header.data(), header.size(), &got)) return rc;
    if (got != header.size()) return kUnexpectedEnd;
    DeclareCodePage437(area.layout, header);
    *kept = 0;
    std::vector<std::uint8_t> chunk;
    chunk.reserve(kChunkBytes + area.layout.recordLength);
    if (TableCode rc = out.Write(header.data(), header.size())) return rc;
    for (RecordNumber n = 1; n <= file.Count(); ++n) {
        const std::uint8_t* raw = nullptr;
        if (TableCode rc = file.Peek(n, &raw)) return rc;
        if (IsDeletedRecord(raw)) continue;
        chunk.insert(chunk.end(), raw, raw + area.layout.recordLength);
        ++*kept;
        if (chunk.size() >= kChunkBytes) {
            if (TableCode rc = out.Write(chunk.data(), chunk.size())) return rc;
            chunk.clear();
        }
    }
    chunk.push_back(kEndOfFile);
    if (TableCode rc = out.Write(chunk.data(), chunk.size())) return rc;
    const std::vector<std::uint8_t> stamp = EncodeHeaderStamp(area.layout, *kept, platform::Today());
    if (TableCode rc = out.WriteAt(kHeaderStampOffset, stamp.data(), stamp.size())) return rc;
    return out.Commit();
}

// Replaces the table file by the packed one; a failure before the rename leaves the
// original as it was.
TableCode CommitPacked(WorkArea& area, RecordNumber* kept) {
    const std::string packed = area.path + ".pack";
    platform::File out;
    TableCode rc = out.Create(packed);
    // Best effort: a packed table that keeps default permissions is still the right table.
    if (!rc) (void)out.TakeModeOf(area.path);
    if (!rc) rc = WritePacked(area, out, kept);
    if (!rc) rc = out.Close();
    if (!rc) rc = platform::RenameFile(packed, area.path);
    if (rc) {
        // The failure above is the one to report; the partial packed file only has to go.
        (void)out.Close();
        (void)platform::RemoveFile(packed);
        return rc;
    }
    platform::File reopened;
    if (TableCode open = reopened.Open(area.path, platform::OpenMode::ReadWrite)) {
        ReportError(open, "Failure to open " + area.path + " [OpenDbf]");
        // The packed table is on disk and this area can no longer reach it. The table has
        // nothing left to write out, and the error to report is already set.
        (void)CloseArea(area);
        return ErrorCode();
    }
    area.file.emplace(std::move(reopened), area.layout.headerLength, area.layout.recordLength, *kept);
    area.status = TableStatus::Unchanged;
    return 0;
}

// With nothing to remove no record moves: the file is cut after the end-of-file mark that
// follows the last record, and the header restamped with the count and today's date.
TableCode CutAfterLastRecord(WorkArea& area) {
    RecordFile& file = *area.file;
    if (TableCode rc = file.File().Truncate(file.RecordOffset(file.Count() + 1) + 1)) return rc;
    area.status = TableStatus::Appended;  // the mark and the stamp written, then committed
    return FlushArea(area);
}

bool AnyDeleted(WorkArea& area, TableCode* rc) {
    for (RecordNumber n = 1; n <= area.Count(); ++n) {
        const std::uint8_t* raw = nullptr;
        if ((*rc = area.file->Peek(n, &raw))) return false;
        if (IsDeletedRecord(raw)) return true;
    }
    return false;
}

}  // namespace

TableCode Pack() {
    WorkArea* area = BeginOperation("Pack");
    if (!area) return ErrorCode();
    if (TableCode rc = FlushArea(*area)) return rc;
    TableCode rc = 0;
    RecordNumber kept = area->Count();
    if (AnyDeleted(*area, &rc)) {
        if ((rc = CommitPacked(*area, &kept))) {
            return ErrorCode() ? ErrorCode() : ReportError(rc, "Error packing " + area->path);
        }
    } else if (rc || (rc = CutAfterLastRecord(*area))) {
        return ErrorCode() ? ErrorCode() : ReportError(rc, "Error packing " + area->path);
    }
    if (kept > 0) {
        if (TableCode loaded = LoadRecord(*area, 1)) return loaded;
        area->bof = area->eof = false;
    } else {
        BufferView(*area).Clear();
        area->recNo = 0;
        area->bof = area->eof = true;
    }
    if (area->index) area->index->Reindex();
    return ErrorCode();
}

}  // namespace store::table
