#include "interchange/export_records.h"

#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "platform/file.h"
#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr std::size_t kWriteBlock = 64 * 1024;

std::vector<std::string> CurrentFieldTexts() {
    std::vector<std::string> texts;
    for (int n = 1; n <= store::table::FieldCount(); ++n) texts.push_back(store::table::FieldText(n));
    return texts;
}

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= store::table::FieldCount(); ++n) names.push_back(store::table::Field(n));
    return names;
}

TableCode WriteLines(const TStringCollection& names, FileFormat format, platform::File& out,
                     const NameCounter& counted) {
    std::string block = HasFieldNamesLine(format) ? ExportedLine(FieldNames(), format) : std::string();
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        if (TableCode rc = store::FindListedName(names.At(i), &found)) return rc;
        if (found) block += ExportedLine(CurrentFieldTexts(), format);
        if (block.size() >= kWriteBlock) {
            if (TableCode rc = out.Write(block.data(), block.size())) return rc;
            block.clear();
        }
        if (counted) counted(static_cast<std::int64_t>(i + 1));
    }
    return out.Write(block.data(), block.size());
}

// Selects area, runs step there and selects back the area that was selected before.
TableCode InArea(int area, const std::function<TableCode()>& step) {
    const int home = store::table::CurrentArea();
    if (TableCode rc = store::table::Select(area)) return rc;
    const TableCode rc = step();
    const std::string message = store::table::TakeErrorMessage();
    return store::FirstFailure(rc, message, store::table::Select(home));
}

TableCode AppendRecords(const TStringCollection& names, int exportArea, const NameCounter& counted) {
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        if (TableCode rc = store::FindListedName(names.At(i), &found)) return rc;
        if (found) {
            if (TableCode rc = InArea(exportArea, [] { return store::table::Append(); })) return rc;
        }
        if (counted) counted(static_cast<std::int64_t>(i + 1));
    }
    return 0;
}

TableCode FillTable(const TStringCollection& names, const std::string& tablePath, std::span<std::uint8_t> buffer,
                    const NameCounter& counted) {
    const int exportArea = store::table::CurrentArea() + 1;
    TableCode rc = InArea(exportArea, [&] { return store::table::USE(tablePath, buffer.data(), buffer.size()); });
    if (rc == 0) rc = AppendRecords(names, exportArea, counted);
    const std::string message = store::table::TakeErrorMessage();
    return store::FirstFailure(rc, message, InArea(exportArea, [] { return store::table::USE("", nullptr, 0); }));
}

// The failure's code, its message naming the user's file: the layer's message with the
// temporary's name made the file's, or "Error writing " and the path when there is none.
TableCode NamingTheFile(TableCode rc, const std::string& path) {
    if (rc == 0) return 0;
    std::string message = store::table::TakeErrorMessage();
    const std::string beside = platform::BesidePath(path);
    for (std::size_t at; (at = message.find(beside)) != std::string::npos;) message.replace(at, beside.size(), path);
    if (message.empty()) message = "Error writing " + path + " [Export]";
    return store::table::ReportError(rc, message);
}

}  // namespace

TableCode WriteNewFile(const std::string& path, const std::function<TableCode(platform::File& out)>& fill) {
    store::ErrorHaltOff halt;
    platform::File out;
    TableCode rc = out.Create(platform::BesidePath(path));
    if (rc != 0) return NamingTheFile(rc, path);
    rc = fill(out);
    if (rc == 0) rc = out.Commit();
    const TableCode closed = out.Close();
    return NamingTheFile(platform::PlaceNewFile(path, rc != 0 ? rc : closed), path);
}

TableCode ExportDelimited(const TStringCollection& names, const std::string& path, FileFormat format,
                          const NameCounter& counted) {
    return WriteNewFile(path, [&](platform::File& out) { return WriteLines(names, format, out, counted); });
}

TableCode ExportTable(const TStringCollection& names, const std::string& path, std::span<std::uint8_t> recordBuffer,
                      const NameCounter& counted) {
    store::ErrorHaltOff halt;
    const std::string beside = platform::BesidePath(path);
    TableCode rc = store::table::CopyStruTo(beside);
    if (rc == 0) rc = FillTable(names, beside, recordBuffer, counted);
    return NamingTheFile(platform::PlaceNewFile(path, rc), path);
}

}  // namespace interchange
