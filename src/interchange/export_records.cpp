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

TableCode WriteLines(const TStringCollection& names, char separator, platform::File& out, const NameCounter& counted) {
    std::string block;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        if (TableCode rc = store::FindListedName(names.At(i), &found)) return rc;
        if (found) block += DelimitedLine(CurrentFieldTexts(), separator);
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

}  // namespace

TableCode ExportDelimited(const TStringCollection& names, const std::string& path, char separator,
                          const NameCounter& counted) {
    store::ErrorHaltOff halt;
    platform::File out;
    TableCode rc = out.Create(platform::BesidePath(path));
    if (rc != 0) return rc;
    rc = WriteLines(names, separator, out, counted);
    if (rc == 0) rc = out.Commit();
    const TableCode closed = out.Close();
    return platform::PlaceNewFile(path, rc != 0 ? rc : closed);
}

TableCode ExportTable(const TStringCollection& names, const std::string& path, std::span<std::uint8_t> recordBuffer,
                      const NameCounter& counted) {
    store::ErrorHaltOff halt;
    const std::string beside = platform::BesidePath(path);
    TableCode rc = store::table::CopyStruTo(beside);
    if (rc == 0) rc = FillTable(names, beside, recordBuffer, counted);
    return platform::PlaceNewFile(path, rc);
}

}  // namespace interchange
