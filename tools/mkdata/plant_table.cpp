/*
 * Builds the table under a temporary name, then dates its header and renames it into place. One
 * record buffer carries the data: WritePlantTable hands it to USE, and AppendRecords fills it
 * through a view before each Append. The table must be closed before StampHeader opens the same
 * file directly, and the rename comes last.
 */
#include "mkdata/plant_table.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/file.h"
#include "store/table/dbf_layout.h"
#include "store/table/record_view.h"
#include "store/table/table.h"

namespace mkdata {
namespace {

// Removes the temporary table unless it has been renamed into place.
class TemporaryTable {
public:
    explicit TemporaryTable(std::string path) : path_(std::move(path)) {}
    // Runs on each way out of WritePlantTable, so the early error returns need no cleanup of their
    // own.
    ~TemporaryTable() {
        if (!kept_) (void)platform::RemoveFile(path_);  // a destructor has no one to report to
    }
    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    const std::string& Path() const { return path_; }
    void Kept() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

std::string Failure(store::table::TableCode code) {
    return "error " + std::to_string(code) + ": " + store::table::TakeErrorMessage();
}

store::table::TableCode AppendRecords(store::DataKind kind, const std::vector<SourceRecord>& records,
                                      std::vector<std::uint8_t>& buffer) {
    store::table::RecordView view(store::PlantLayout(kind), buffer);
    for (const SourceRecord& record : records) {
        // Clearing comes before the fields are set; the other order would wipe them.
        if (store::table::TableCode rc = store::table::ClearRecord()) return rc;
        // Fields count from 1, the values array from 0.
        for (int n = 1; n <= store::kPlantFieldCount; ++n)
            view.SetFieldText(n, record.values[static_cast<std::size_t>(n - 1)]);
        if (store::table::TableCode rc = store::table::Append()) return rc;
    }
    return store::table::FlushDbf();
}

// Writes the date of last update and the record count into the closed table's header.
std::string StampHeader(store::DataKind kind, const std::string& path, std::size_t count, platform::Date date) {
    const std::vector<std::uint8_t> stamp =
        store::table::EncodeHeaderStamp(store::PlantLayout(kind), static_cast<store::table::RecordNumber>(count), date);
    platform::File file;
    platform::DosCode rc = file.Open(path, platform::OpenMode::ReadWrite);
    if (!rc) rc = file.WriteAt(store::table::kHeaderStampOffset, stamp.data(), stamp.size());
    // The file is closed even after a failed write, but an earlier error code wins over the one
    // from closing.
    if (const platform::DosCode closed = file.Close(); !rc) rc = closed;
    return rc ? "error " + std::to_string(rc) + ": cannot date " + path : "";
}

}  // namespace

std::string WritePlantTable(store::DataKind kind, const std::vector<SourceRecord>& records, const std::string& output,
                            platform::Date date) {
    store::table::SetErrorHalt(false);
    TemporaryTable table(output + ".tmp");
    // USE and the view both work on this memory, so it must not be resized while the table is
    // open.
    std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
    store::table::TableCode rc = store::table::CreateDbf(table.Path(), store::FieldDefinitions(kind));
    if (!rc) rc = store::table::USE(table.Path(), buffer.data(), buffer.size());
    if (!rc) rc = AppendRecords(kind, records, buffer);
    if (rc) {
        // The message is fetched before the closing USE, so that it belongs to the call that
        // failed.
        std::string error = Failure(rc);
        (void)store::table::USE("", nullptr, 0);  // the failure above is the one to report
        return error;
    }
    // Closing writes what is still buffered, so it can fail too.
    if ((rc = store::table::USE("", nullptr, 0))) return Failure(rc);
    if (std::string error = StampHeader(kind, table.Path(), records.size(), date); !error.empty()) return error;
    if (platform::RenameFile(table.Path(), output)) return "cannot rename " + table.Path() + " to " + output;
    // Reached only after the rename; a failed rename still has the temporary removed.
    table.Kept();
    return {};
}

}  // namespace mkdata
