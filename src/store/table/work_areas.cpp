// Select, USE, closing and flushing tables.
#include <algorithm>
#include <cstring>

#include "platform/blanks.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// OpenArea reads at most this much from the front of a file. A dBASE header keeps its own length
// in 16 bits, so no header can be longer.
constexpr std::size_t kMaxHeaderBytes = 65535;

// Splits "NAME ALIAS X" into the name and the alias (empty when none is given).
void SplitAliasOption(const std::string& spec, std::string* name, std::string* alias) {
    // The keyword is looked for in an upper-cased copy, so it matches in any case, but the pieces
    // are cut from spec and keep theirs. This needs both strings to have the same byte positions.
    // "plants alias p2" matches at 6, which gives the name "plants" and, from 6 + 7 = 13, the
    // alias "p2". An alias is cut to 10 characters after trimming.
    const std::string upper = platform::UpCaseText(spec);
    const auto at = upper.find(" ALIAS ");
    if (at == std::string::npos) {
        *name = spec;
        alias->clear();
        return;
    }
    *name = platform::TrimBlanks(spec.substr(0, at));
    *alias = platform::TrimBlanks(spec.substr(at + 7)).substr(0, 10);
}

// The loop runs to kInternalArea, not to kWorkAreaCount as in Select, so the internal table's
// alias counts as taken too. OpenArea passes its own area as except, and closed areas are skipped.
bool AliasInUse(const std::string& alias, int except) {
    for (int i = 1; i <= kInternalArea; ++i) {
        if (i != except && Area(i).IsOpen() && platform::SameNameCaseBlind(Area(i).alias, alias)) return true;
    }
    return false;
}

}  // namespace

// Area 0 asks for the lowest-numbered closed area: with 1 and 2 open and 3 closed, Select(0)
// selects 3. When an error is reported, the selection stays as it was.
TableCode Select(int area) {
    ClearErrorCode();
    if (area == 0) {
        for (int i = 1; i <= kWorkAreaCount; ++i) {
            if (!Area(i).IsOpen()) {
                SelectArea(i);
                return 0;
            }
        }
        return ReportError(kBadArgument, "No free workarea available [Select(0)]");
    }
    if (area < 1 || area > kWorkAreaCount) {
        return ReportError(kBadArgument, "Invalid workarea selected = [Select(" + std::to_string(area) + ")]");
    }
    SelectArea(area);
    return 0;
}

// The selected area is closed before the new name is looked at, so a blank name is the way to
// close a table, and a failed USE leaves the area closed. If the old table fails to flush, its
// code is returned and nothing new is opened.
TableCode USE(std::string_view name, void* buffer, std::size_t size) {
    ClearErrorCode();
    WorkArea& area = SelectedArea();
    if (TableCode rc = CloseArea(area)) return rc;
    const std::string spec(platform::TrimBlanks(name));
    if (spec.empty()) return 0;
    std::string fileName, alias;
    SplitAliasOption(spec, &fileName, &alias);
    const std::string path = TablePath(fileName);
    if (AreaUsing(path, area.number)) return ReportError(kFileInUse, "File: " + path + " is already in use. [USE]");
    // OpenArea takes a null buffer as a request for one of its own, so a caller's missing buffer
    // has to be refused here.
    if (!buffer || size == 0) {
        return ReportError(kBadArgument, "Buffer is NIL or size is zero, attempting to open " + path + " [USE]");
    }
    return OpenArea(area, path, alias, static_cast<std::uint8_t*>(buffer), size);
}

// Expects a closed area. The file and the parsed header stay in locals until the checks have
// passed, so a refused table leaves the area closed. An error from the final GoTopIn comes back
// with the table already open.
TableCode OpenArea(WorkArea& area, const std::string& path, std::string alias, std::uint8_t* buffer,
                   std::size_t size) {
    platform::File file;
    const std::string openFailure = "Failure to open " + path + " [OpenDbf]";
    // A table the user may only read opens for reading; a later write fails with 5.
    if (TableCode rc = file.OpenForUpdate(path)) return ReportError(rc, openFailure);
    std::int64_t fileSize = 0;
    if (TableCode rc = file.Size(&fileSize)) return ReportError(rc, openFailure);
    std::vector<std::uint8_t> head(std::min<std::size_t>(static_cast<std::size_t>(fileSize), kMaxHeaderBytes));
    std::size_t got = 0;
    if (TableCode rc = file.ReadAt(0, head.data(), head.size(), &got)) return ReportError(rc, openFailure);
    // A read may return fewer bytes than asked for; ParseHeader must see just those that came from
    // the file.
    head.resize(got);

    ParsedHeader parsed = ParseHeader(head);
    if (parsed.status == HeaderStatus::NotDbase) return ReportError(kNotDbase, path + " is not a dBASE database.");
    if (parsed.status == HeaderStatus::BadFieldType) {
        return ReportError(kBadFieldDefinition, "Field: " + parsed.badFieldName + " [" +
                                                    std::string(1, parsed.badFieldType) + "] in " + path +
                                                    " is not a valid field type.");
    }
    // The default alias is the file's base name in upper case, so "plants.dbf" becomes "PLANTS".
    // It is not cut to 10 characters as a given alias is.
    if (alias.empty()) alias = platform::UpCaseText(platform::SplitPath(path).name);
    if (AliasInUse(alias, area.number)) {
        return ReportError(kBadArgument, "Alias name " + Quoted(alias) + " already in use. [USE]");
    }
    // The area's own buffer gets its size from the header, so the size check below holds for it. A
    // caller's buffer is kept as a bare pointer and must live until the area is closed.
    if (!buffer) {
        area.ownBuffer.assign(parsed.layout.bufferSize, 0);
        buffer = area.ownBuffer.data();
        size = area.ownBuffer.size();
    }
    if (parsed.layout.bufferSize != size) {
        return ReportError(kSizeMismatch, "Database record/buffer size mismatch: " + path + " [USE]\n\rRecord Size=" +
                                              std::to_string(parsed.layout.bufferSize) +
                                              ", Buffer Size=" + std::to_string(size));
    }
    // A header that counts more records than the file holds: the complete records are the table.
    const auto recordLength = static_cast<std::int64_t>(parsed.layout.recordLength);
    // The division drops an incomplete last record and a lone end byte. With a header of 100
    // bytes, records of 50 and a file of 375, present is 275 / 50 = 5; a header count of 8 is then
    // cut to 5, while a header count of 4 stays 4.
    const RecordNumber present = (fileSize - static_cast<std::int64_t>(parsed.layout.headerLength)) / recordLength;
    const RecordNumber count = std::min(parsed.recordCount, present);

    area.path = path;
    area.alias = std::move(alias);
    area.layout = std::move(parsed.layout);
    // The layout was moved into the area just above, so the lengths must be read from area.layout
    // and no longer from parsed.
    area.file.emplace(std::move(file), area.layout.headerLength, area.layout.recordLength, count);
    area.headerCount = parsed.recordCount;
    area.fileCount = present;
    area.buffer = buffer;
    area.bufferSize = size;
    area.raw.assign(area.layout.recordLength, ' ');
    area.status = TableStatus::Unchanged;
    area.recNo = 0;
    area.bof = area.eof = false;
    area.locate = LocateSearch{};
    return GoTopIn(area);
}

// Brings the file up to date in a fixed order: pending records, end byte, header stamp, commit.
// The status returns to Unchanged after the commit has succeeded, so after a failure the next
// flush does the work again.
TableCode FlushArea(WorkArea& area) {
    if (TableCode rc = WriteOutPending(area)) return rc;
    if (area.status == TableStatus::Unchanged) return 0;
    RecordFile& file = *area.file;
    const std::string failure = "Unable to flush file [FlushFile]";
    // The end byte moves only when the number of records has changed. It goes where the record
    // after the last one would start.
    if (area.status == TableStatus::Appended) {
        const std::uint8_t end = kEndOfFile;
        if (TableCode rc = file.WriteAt(file.RecordOffset(file.Count() + 1), &end, 1)) return ReportError(rc, failure);
    }
    const std::vector<std::uint8_t> stamp = EncodeHeaderStamp(area.layout, file.Count(), platform::Today());
    if (TableCode rc = file.WriteAt(kHeaderStampOffset, stamp.data(), stamp.size())) return ReportError(rc, failure);
    if (TableCode rc = file.Commit()) return ReportError(rc, failure);
    area.status = TableStatus::Unchanged;
    return 0;
}

// A failed flush does not keep the area open: its code is held, the rest is released, and the code
// is returned at the end. A closed area gives 0.
TableCode CloseArea(WorkArea& area) {
    if (!area.IsOpen()) return 0;
    const TableCode flushed = FlushArea(area);
    if (area.index) {
        const bool halting = ErrorHaltOn();
        // Halting is off while the index closes, so an error there cannot stop the program before
        // the table file is released. The caller's setting is put back afterwards.
        SetErrorHalt(false);
        area.index->Close();
        SetErrorHalt(halting);
        area.index.reset();
    }
    area.file.reset();
    area.headerCount = 0;
    area.fileCount = 0;
    area.path.clear();
    area.alias.clear();
    area.layout = TableLayout{};
    // A buffer passed to USE belongs to the caller, so it is forgotten here and not freed.
    area.buffer = nullptr;
    area.bufferSize = 0;
    area.ownBuffer.clear();
    area.recNo = 0;
    area.bof = area.eof = false;
    area.locate = LocateSearch{};
    return flushed;
}

TableCode CloseDatabases() {
    // A table that fails to write out has reached the fatal handler if halting is on; the
    // other areas still close, and the result is 0 (table.h).
    for (int i = 1; i <= kWorkAreaCount; ++i) (void)CloseArea(Area(i));
    // Drops the error a failed close may have left, so that ErrorCode agrees with the result 0.
    ClearErrorCode();
    SelectArea(1);
    return 0;
}

std::string DbfName() { return SelectedArea().IsOpen() ? SelectedArea().path : std::string(); }
// The file exists only in an open area, so IsOpen must be tested before file is followed.
bool DbfWritable() { return SelectedArea().IsOpen() && SelectedArea().file->File().Writable(); }

// The count as the header gave it at opening, before the cut to complete records. For a header of
// 8 over 5 complete records this gives 8 and FileRecCount gives 5.
RecordNumber HeaderRecCount() {
    const WorkArea* area = QueryArea("HeaderRecCount");
    return area ? area->headerCount : 0;
}

RecordNumber FileRecCount() {
    const WorkArea* area = QueryArea("FileRecCount");
    return area ? area->fileCount : 0;
}

TableCode FlushDbf() {
    WorkArea* area = BeginOperation("FlushDbf");
    if (!area) return ErrorCode();
    if (TableCode rc = FlushArea(*area)) return rc;
    if (area->index) area->index->Flush();  // the records are committed first: an index write cannot hold them back
    return ErrorCode();
}

}  // namespace store::table
