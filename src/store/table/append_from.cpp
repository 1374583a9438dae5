// AppendFrom: all records of another table appended to the selected one.
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// The source record as the target's raw record: whole when the structures are equal,
// else field by field by name (converted through the field text), the rest blank.
TableCode ConvertRecord(WorkArea& source, WorkArea& target) {
    if (source.layout.SameStructure(target.layout)) {
        const std::uint8_t* raw = nullptr;
        if (TableCode rc = source.file->Peek(source.recNo, &raw)) {
            return ReportError(rc, "File:  " + source.path + "  [GetDbfRecord]");
        }
        target.raw.assign(raw, raw + target.raw.size());
        return 0;
    }
    RecordView from = BufferView(source);
    RecordView to = BufferView(target);
    to.Clear();
    to.SetDeleted(from.Deleted());
    for (std::size_t i = 0; i < target.layout.fields.size(); ++i) {
        if (int j = source.layout.FindField(target.layout.fields[i].name)) {
            to.SetFieldText(static_cast<int>(i + 1), from.FieldText(j));
        }
    }
    to.ToRaw(target.raw.data());
    return 0;
}

TableCode CopyRecords(WorkArea& source, WorkArea& target) {
    while (!source.eof) {
        if (TableCode rc = ConvertRecord(source, target)) return rc;
        if (TableCode rc = AppendRaw(target)) return rc;
        if (TableCode rc = SkipIn(source, 1)) return rc;
    }
    return 0;
}

}  // namespace

TableCode AppendFrom(std::string_view name) {
    WorkArea* target = BeginOperation("AppendFrom");
    if (!target) return ErrorCode();
    const std::string path = TablePath(name);
    const auto toItself = [&name] {
        return ReportError(kFileInUse, "Attempting to append file to itself. [AppendFrom(" + std::string(name) + ")]");
    };
    if (path == target->path) return toItself();
    // The internal area is only ever read, so closing it writes nothing and cannot fail.
    WorkArea& source = Area(kInternalArea);
    (void)CloseArea(source);
    if (AreaUsing(path, kInternalArea)) return ReportError(kFileInUse, "File: " + path + " is already in use. [USE]");
    if (TableCode rc = OpenArea(source, path, "*FROMFILE", nullptr, 0)) return rc;
    // Another name of the same file (a link, a hard link) is the table itself all the same.
    if (source.file->File().SameFileAs(target->file->File())) {
        (void)CloseArea(source);
        return toItself();
    }
    const TableCode copied = CopyRecords(source, *target);
    (void)CloseArea(source);
    return copied;
}

}  // namespace store::table
