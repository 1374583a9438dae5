#include "interchange/import_records.h"

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "interchange/delimited_reader.h"
#include "platform/blanks.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "session/text.h"
#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr std::size_t kReadBlock = 64 * 1024;

TableCode AppendValues(const DelimitedValues& values) {
    if (TableCode rc = store::table::ClearRecord()) return rc;
    store::table::RecordView record = store::table::CurrentRecord();
    for (std::size_t i = 0; i < values.size(); ++i) record.SetFieldText(static_cast<int>(i + 1), values[i]);
    return store::table::Append();
}

// Reads the file from its start to its end, giving each block to use; a failure to read
// names the file.
TableCode ReadBlocks(platform::File& in, const std::function<TableCode(std::string_view block)>& use) {
    const auto failed = [&in](TableCode rc) {
        return store::table::ReportError(rc, "Error reading " + in.Path() + " [ImportDelimited]");
    };
    if (TableCode rc = in.Seek(0)) return failed(rc);
    std::string block(kReadBlock, '\0');
    for (;;) {
        std::size_t got = 0;
        if (TableCode rc = in.Read(block.data(), block.size(), &got)) return failed(rc);
        if (TableCode rc = use(std::string_view(block.data(), got))) return rc;
        if (got == 0) return 0;
    }
}

TableCode IsUtf8File(platform::File& in, bool* utf8) {
    platform::Utf8Validator check;
    const TableCode rc = ReadBlocks(in, [&check](std::string_view block) {
        check.Feed(block);
        return TableCode{0};
    });
    *utf8 = check.Valid() && check.BeyondAscii();  // plain ASCII reads alike either way, and faster as it stands
    return rc;
}

TableCode AppendFileRecords(platform::File& in, char separator, const RecordCounter& counted,
                            std::int64_t* replacedValues) {
    bool utf8 = false;
    if (TableCode rc = IsUtf8File(in, &utf8)) return rc;
    DelimitedReader reader(separator, utf8);
    std::int64_t count = 0;
    TableCode appended = 0;
    const RecordSink append = [&](const DelimitedValues& values) {
        appended = AppendValues(values);
        if (appended == 0 && counted) counted(++count);
        return appended == 0;
    };
    const TableCode rc = ReadBlocks(in, [&](std::string_view block) {
        const bool read = block.empty() ? reader.Finish(append) : reader.Feed(block, append);
        return read ? TableCode{0} : appended;
    });
    if (replacedValues) *replacedValues = reader.ReplacedValues();
    return rc;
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

TableCode ImportDelimited(const std::string& path, char separator, const RecordCounter& counted,
                          std::int64_t* replacedValues) {
    store::ErrorHaltOff halt;
    const std::string source = platform::ResolveExisting(path).value_or(path);
    // Reading the table while appending to it would never reach the end.
    std::error_code unknown;
    if (std::filesystem::equivalent(source, store::table::DbfName(), unknown)) {
        return store::table::ReportError(store::table::kFileInUse,
                                         "Attempting to append file to itself. [ImportDelimited(" + path + ")]");
    }
    platform::File in;
    if (TableCode rc = in.Open(source, platform::OpenMode::Read)) {
        return store::table::ReportError(rc, "Failure to open " + path + " [ImportDelimited]");
    }
    return AppendTrimmed([&] { return AppendFileRecords(in, separator, counted, replacedValues); });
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
