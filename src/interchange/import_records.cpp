#include "interchange/import_records.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "interchange/delimited_reader.h"
#include "interchange/import_split_ahead.h"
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

// Appends the record held in buffer (the table's record buffer, filled).
TableCode AppendRecord(const std::vector<std::uint8_t>& buffer) {
    std::ranges::copy(buffer, store::table::CurrentRecord().Bytes().begin());
    return store::table::Append();
}

TableCode ReportReadError(const platform::File& in, platform::DosCode rc) {
    return store::table::ReportError(rc, "Error reading " + in.Path() + " [ImportDelimited]");
}

// Reads the file from its start to its end, giving each block to use; the read's failure
// code.
platform::DosCode ReadBlocks(platform::File& in, const std::function<void(std::string_view block)>& use) {
    if (platform::DosCode rc = in.Seek(0)) return rc;
    std::string block(kReadBlock, '\0');
    for (std::size_t got = kReadBlock; got > 0;) {
        if (platform::DosCode rc = in.Read(block.data(), block.size(), &got)) return rc;
        use(std::string_view(block.data(), got));
    }
    return platform::kDosOk;
}

TableCode IsUtf8File(platform::File& in, bool* utf8) {
    platform::Utf8Validator check;
    const platform::DosCode rc = ReadBlocks(in, [&check](std::string_view block) { check.Feed(block); });
    *utf8 = check.Valid() && check.BeyondAscii();  // plain ASCII reads alike either way, and faster as it stands
    return rc ? ReportReadError(in, rc) : TableCode{0};
}

// Reads the file again from its start, block by block, while the records of the block
// before are appended: each block is split ahead on a worker thread (SplitAhead). A failing
// read ends the reading; the records of the blocks read before it are still appended, and
// the read's failure is returned.
TableCode AppendFileRecords(platform::File& in, char separator, const RecordCounter& counted,
                            std::int64_t* replacedValues) {
    bool utf8 = false;
    if (TableCode rc = IsUtf8File(in, &utf8)) return rc;
    if (TableCode rc = store::table::ClearRecord()) return rc;  // there is a table to append to
    platform::DosCode readFailure = in.Seek(0);
    bool reading = readFailure == platform::kDosOk;
    SplitAhead split(separator, utf8, store::table::CurrentLayout());
    std::size_t ahead = 0;  // blocks handed over, their records not yet appended
    const auto readNext = [&] {
        std::string block(kReadBlock, '\0');
        std::size_t got = 0;
        readFailure = in.Read(block.data(), block.size(), &got);
        reading = readFailure == platform::kDosOk && got > 0;
        if (readFailure) return;
        block.resize(got);
        split.Give(std::move(block));  // the empty block at the end: the last line without a line end
        ++ahead;
    };
    std::int64_t count = 0;
    std::int64_t replaced = 0;
    TableCode appended = 0;
    for (;;) {
        while (reading && ahead < SplitAhead::kBlocksAhead) readNext();
        if (ahead == 0) break;
        const SplitAhead::Records& block = split.Take();
        --ahead;
        for (std::size_t i = 0; i < block.size && appended == 0; ++i) {
            replaced += block.records[i].replacedValues;
            appended = AppendRecord(block.records[i].buffer);
            if (appended == 0 && counted) counted(++count);
        }
        if (appended) break;
    }
    if (replacedValues) *replacedValues = replaced;
    if (appended) return appended;
    return readFailure ? ReportReadError(in, readFailure) : TableCode{0};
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
    return AppendFileRecords(in, separator, counted, replacedValues);  // each name trimmed as it is appended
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
