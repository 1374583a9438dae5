#include "interchange/import_records.h"

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "interchange/delimited_format.h"
#include "platform/blanks.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "session/text.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr std::size_t kReadBlock = 64 * 1024;

TableCode AppendLine(std::string_view line, char separator) {
    if (TableCode rc = store::table::ClearRecord()) return rc;
    const DelimitedValues values = SplitDelimitedValues(line, separator);
    store::table::RecordView record = store::table::CurrentRecord();
    for (std::size_t i = 0; i < values.size(); ++i) record.SetFieldText(static_cast<int>(i + 1), values[i]);
    return store::table::Append();
}

TableCode AppendLines(const std::vector<std::string>& lines, char separator, std::int64_t& count,
                      const RecordCounter& counted) {
    for (const std::string& line : lines) {
        if (TableCode rc = AppendLine(line, separator)) return rc;
        if (counted) counted(++count);
    }
    return 0;
}

TableCode AppendFileLines(platform::File& in, char separator, const RecordCounter& counted) {
    platform::TextLineSplitter splitter(kDelimitedLines);
    std::string block(kReadBlock, '\0');
    std::int64_t count = 0;
    for (;;) {
        std::size_t got = 0;
        if (TableCode rc = in.Read(block.data(), block.size(), &got)) return rc;
        std::vector<std::string> lines;
        if (got == 0) {
            splitter.Finish(lines);
        } else {
            splitter.Feed(std::string_view(block.data(), got), lines);
        }
        if (TableCode rc = AppendLines(lines, separator, count, counted)) return rc;
        if (got == 0) return 0;
    }
}

// The plant names of the records appended from record `first` on, trimmed at both ends
// where they are not (a name with blanks before it could never be found through the index).
TableCode TrimNamesFrom(store::table::RecordNumber first) {
    std::string stored;
    for (store::table::RecordNumber n = first; n <= store::table::RecCount(); ++n) {
        if (TableCode rc = store::table::ReadFieldText(n, store::kNameField, &stored)) return rc;
        const std::string_view name = session::TrimmedView(stored);
        if (name == platform::TrimBlanksRight(stored)) continue;
        if (TableCode rc = store::table::GO(n)) return rc;
        store::table::CurrentRecord().SetFieldText(store::kNameField, name);
        if (TableCode rc = store::table::Replace()) return rc;
    }
    return 0;
}

// Runs append, then trims the names of the records it appended, also after a failure.
TableCode AppendTrimmed(const std::function<TableCode()>& append) {
    const store::table::RecordNumber first = store::table::RecCount() + 1;
    const TableCode rc = append();
    const TableCode trimmed = TrimNamesFrom(first);
    return rc ? rc : trimmed;
}

}  // namespace

TableCode ImportDelimited(const std::string& path, char separator, const RecordCounter& counted) {
    store::ErrorHaltOff halt;
    const std::string source = platform::ResolveExisting(path).value_or(path);
    // Reading the table while appending to it would never reach the end.
    std::error_code unknown;
    if (std::filesystem::equivalent(source, store::table::DbfName(), unknown)) {
        return store::table::ReportError(store::table::kFileInUse,
                                         "Attempting to append file to itself. [ImportDelimited(" + path + ")]");
    }
    platform::File in;
    if (TableCode rc = in.Open(source, platform::OpenMode::Read)) return rc;
    return AppendTrimmed([&] { return AppendFileLines(in, separator, counted); });
}

TableCode ImportTable(const std::string& path) {
    store::ErrorHaltOff halt;
    return AppendTrimmed([&path] { return store::table::AppendFrom(path); });
}

TableCode FirstFieldName(const std::string& path, std::string* name) {
    store::ErrorHaltOff halt;
    const int home = store::table::CurrentArea();
    if (TableCode rc = store::table::Select(home + 1)) return rc;
    std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    TableCode rc = store::table::USE(path, buffer.data(), buffer.size());
    if (rc == 0) *name = store::table::Field(1);
    const std::string message = store::table::TakeErrorMessage();
    (void)store::table::USE("", nullptr, 0);  // only read: closing writes nothing
    (void)store::table::Select(home);
    return store::FirstFailure(rc, message, 0);
}

}  // namespace interchange
