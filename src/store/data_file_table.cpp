#include "store/data_file_table.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"
#include "platform/paths.h"
#include "store/index/index_commands.h"
#include "store/table/table.h"

namespace store {
namespace {

std::string BesideTable(std::string_view tablePath, std::string_view ext) {
    const platform::PathParts parts = platform::SplitPath(tablePath);
    return platform::DerivedName(parts.dir + parts.name, ext);
}

// Builds and opens the index of the selected table in a new temporary folder, named as
// indexPath is; the folder goes when this returns, the open index stays readable.
store::table::TableCode BuildIndexInTemporaryFolder(std::string_view indexPath) {
    platform::TemporaryFolder folder;
    if (platform::DosCode rc = folder.Create()) {
        return store::table::ReportError(rc, "Error creating index file: " + std::string(indexPath));
    }
    const platform::PathParts parts = platform::SplitPath(indexPath);
    return BuildPlantIndex(folder.Dir() + parts.name + parts.ext);
}

// Nothing may be written to the selected table, its index or beside it.
bool SelectedTableReadOnly() {
    const std::string path = store::table::DbfName();
    return !store::table::DbfWritable() || platform::RefuseReadOnly(path) != platform::kDosOk ||
           platform::RefuseReadOnly(IndexPathFor(path)) != platform::kDosOk ||
           !platform::CanCreateIn(platform::SplitPath(path).dir);
}

bool SameFields(const std::vector<store::table::FieldDef>& a, const std::vector<store::table::FieldDef>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.type == y.type && x.width == y.width;
    });
}

// The kind whose fields the selected table has (names, types, widths), or none.
std::optional<DataKind> KindOfFields() {
    const std::vector<store::table::FieldDef> fields = store::table::Structure();
    for (const DataKind kind : {DataKind::Landscape, DataKind::Herbaceous}) {
        if (SameFields(fields, FieldDefinitions(kind))) return kind;
    }
    return std::nullopt;
}

}  // namespace

store::table::TableCode OpenPlantIndex(const std::string& indexPath) {
    return index::SET_INDEX_TO(index::PlantKeyMaker(), indexPath + " NOCACHE", 1);
}

store::table::TableCode FindListedName(std::string_view name, bool* found) {
    // On an error *found is false without Found() being asked, so a caller must look at the code
    // to tell an error from a name that is not listed.
    const store::table::TableCode rc = index::FIND(platform::UpCaseText(name));
    *found = rc == 0 && index::Found();
    return rc;
}

store::table::TableCode FindListedRecord(std::string_view name, store::table::RecordNumber* record,
                                         index::RecordCheck check) {
    return index::FindRecord(platform::UpCaseText(name), record, check);
}

store::table::TableCode FindListedRecords(std::span<const std::string_view> names,
                                          std::span<store::table::RecordNumber> records) {
    return index::FindRecords([names](std::size_t i) { return platform::UpCaseText(names[i]); },
                              records.first(names.size()));
}

store::table::TableCode BuildPlantIndex(const std::string& indexPath) {
    return index::BuildAndOpen(index::PlantKeyMaker(), indexPath + " NOCACHE", 1);
}

// Remembers the earlier setting and puts that back instead of simply switching on, so guards can
// be nested.
WriteThroughOff::WriteThroughOff() : wasOn_(store::table::WriteThroughOn()) { store::table::SetWriteThrough(false); }
WriteThroughOff::~WriteThroughOff() { store::table::SetWriteThrough(wasOn_); }

ErrorHaltOff::ErrorHaltOff() : wasOn_(store::table::ErrorHaltOn()) { store::table::SetErrorHalt(false); }
ErrorHaltOff::~ErrorHaltOff() { store::table::SetErrorHalt(wasOn_); }

// Accepts an entry of any kind, so a directory with that name also counts as existing. A name with
// wildcards never does.
bool FileExists(std::string_view name) {
    return !platform::HasWildcards(name) && platform::EntryExists(name, platform::EntryKind::Any);
}

bool RegularFileExists(std::string_view name) {
    return !platform::HasWildcards(name) && platform::EntryExists(name, platform::EntryKind::RegularFile);
}

store::table::TableCode CreateDataTable(std::string_view path, DataKind kind) {
    // With the halt off, a failure comes back as a code that the caller can show.
    ErrorHaltOff halt;
    return store::table::CreateDbf(path, FieldDefinitions(kind));
}

std::string IndexPathFor(std::string_view tablePath) { return BesideTable(tablePath, ".IND"); }
std::string HistoryPathFor(std::string_view tablePath) { return BesideTable(tablePath, ".HST"); }
std::string BackupPathFor(std::string_view tablePath) { return BesideTable(tablePath, ".DBK"); }
std::string PrintPathFor(std::string_view tablePath) { return BesideTable(tablePath, ".PRN"); }

OpenedTable OpenTableAndIndex(std::string_view tablePath, std::span<std::uint8_t> buffer,
                              const RebuildNotice& rebuildNotice, OpenFor openFor) {
    ErrorHaltOff halt;
    OpenedTable result;
    const auto fail = [](store::table::TableCode code) {
        // Closing must not replace the code or the message of the failure.
        const std::string message = store::table::TakeErrorMessage();
        store::table::CloseDatabases();
        store::table::ReportError(code, message);
        OpenedTable failed;
        failed.code = code;
        return failed;
    };

    if (store::table::TableCode rc = store::table::USE(tablePath, buffer.data(), buffer.size())) return fail(rc);
    // A table of the plant record's length with other fields is no data file of ours: it is
    // refused as one of another length is, before an index is made for it.
    const std::optional<DataKind> kind = KindOfFields();
    if (!kind) {
        return fail(store::table::ReportError(store::table::kSizeMismatch,
                                              store::table::DbfName() + " is not an ORVA data file: its fields are not "
                                                                        "those of plant data. [USE]"));
    }
    result.headerCount = store::table::HeaderRecCount();
    result.recordCount = store::table::RecCount();

    // The copy that has the table open for changes may be writing beside it, so a copy open
    // for reading writes nothing there either.
    result.readOnly = openFor == OpenFor::Reading || SelectedTableReadOnly();
    if (!result.readOnly && store::table::FileRecCount() > result.headerCount) {
        result.uncountedRemoved = store::table::FileRecCount() - result.headerCount;
        if (store::table::TableCode rc = store::table::CutBack(result.recordCount)) return fail(rc);
    }
    const std::string indexPath = IndexPathFor(store::table::DbfName());
    if (OpenPlantIndex(indexPath) != 0) {
        store::table::TakeErrorMessage();  // a rebuild follows; only its failure is reported
        if (rebuildNotice) rebuildNotice(true);
        const store::table::TableCode rc =
            result.readOnly ? BuildIndexInTemporaryFolder(indexPath) : BuildPlantIndex(indexPath);
        if (rebuildNotice) rebuildNotice(false);
        if (rc != 0) return fail(rc);
        result.indexRebuilt = true;
    }

    store::table::SetDeleted(true);
    result.kind = *kind;
    return result;
}

}  // namespace store
