// CreateDbf and CopyStruTo: new empty tables.
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// The definitions as they are written: names in capitals (at most 10 characters), the
// fixed widths of D, L and M, decimals only for N and F. False for a definition that
// cannot be written.
bool NormaliseFields(const std::vector<FieldDef>& fields, std::vector<FieldDef>* out) {
    if (fields.empty() || fields.size() > kMaxFields) return false;
    out->clear();
    for (FieldDef def : fields) {
        def.name = platform::UpCaseText(def.name.substr(0, 10));
        def.type = static_cast<char>(platform::UpCaseChar(static_cast<std::uint8_t>(def.type)));
        if (def.name.empty() || !IsValidFieldType(def.type)) return false;
        if (def.type == 'D') def.width = 8;
        if (def.type == 'L') def.width = 1;
        if (def.type == 'M') def.width = 10;
        if ((def.type == 'C' || def.type == 'N' || def.type == 'F') && (def.width < 1 || def.width > 255)) return false;
        if (def.type != 'N' && def.type != 'F') def.decimals = 0;
        if (def.decimals < 0 || def.decimals >= def.width) def.decimals = 0;
        out->push_back(std::move(def));
    }
    return true;
}

TableCode WriteMemoFile(const std::string& path) {
    const platform::PathParts parts = platform::SplitPath(path);
    const std::string memo = platform::DerivedName(parts.dir + parts.name, ".DBT");
    std::vector<std::uint8_t> block(513, 0);
    block[0] = 1;
    block[512] = kEndOfFile;
    platform::File file;
    TableCode rc = file.Create(memo);
    if (!rc) rc = file.Write(block.data(), block.size());
    if (rc) return ReportError(rc, "Cannot create memo file " + memo + " [CreateDbf]");
    return 0;
}

}  // namespace

TableCode CreateDbf(std::string_view name, const std::vector<FieldDef>& fields) {
    ClearErrorCode();
    std::vector<FieldDef> defs;
    if (!NormaliseFields(fields, &defs)) {
        return ReportError(kBadFieldDefinition, "Invalid dBASE field definition [CreateDBF]");
    }
    const std::string path = TablePath(name);
    // Writing over a table that is open would destroy it under its work area.
    if (AreaUsing(path, 0)) return ReportError(kFileInUse, "File: " + path + " is already in use. [CreateDbf]");
    const TableLayout layout = BuildLayout(defs);
    std::vector<std::uint8_t> bytes = EncodeHeader(layout, 0, platform::Today());
    bytes.push_back(kEndOfFile);
    platform::File file;
    TableCode rc = platform::RefuseReadOnly(path);  // creating anew would replace it all the same
    if (!rc) rc = file.Create(path);
    if (rc) return ReportError(rc, "Error writing " + path + ". [CreateDbf]");
    rc = file.Write(bytes.data(), bytes.size());
    if (!rc) rc = file.Commit();
    if (rc) {
        // A table cut short would open as damaged later: it goes again.
        (void)file.Close();                   // the write's failure is the one to report
        (void)platform::RemoveFile(path);
        return ReportError(rc, "Error writing " + path + ". [CreateDbf]");
    }
    return layout.HasMemo() ? WriteMemoFile(path) : 0;
}

TableCode CopyStruTo(std::string_view name) {
    WorkArea* area = BeginOperation("CopyStruTo");
    if (!area) return ErrorCode();
    std::vector<FieldDef> defs;
    for (const FieldInfo& f : area->layout.fields) defs.push_back({f.name, f.type, f.width, f.decimals});
    return CreateDbf(name, defs);
}

}  // namespace store::table
