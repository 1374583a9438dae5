#include "store/data_file_table.h"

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

// Builds the index of the selected table in a new temporary folder, named as indexPath is;
// nothing when that fails too, the error of the refused build then left as it was.
std::optional<platform::TemporaryFolder> IndexInTemporaryFolder(std::string_view indexPath) {
    const store::table::TableCode refused = store::table::ErrorCode();
    const std::string refusal = store::table::TakeErrorMessage();
    platform::TemporaryFolder folder;
    const platform::PathParts parts = platform::SplitPath(indexPath);
    if (folder.Create() == platform::kDosOk && BuildPlantIndex(folder.Dir() + parts.name + parts.ext) == 0) {
        return folder;
    }
    store::table::TakeErrorMessage();
    store::table::ReportError(refused, refusal);
    return std::nullopt;
}

}  // namespace

store::table::TableCode OpenPlantIndex(const std::string& indexPath) {
    return index::SET_INDEX_TO(index::PlantKeyMaker(), indexPath + " NOCACHE", 1);
}

store::table::TableCode FindListedName(std::string_view name, bool* found) {
    const store::table::TableCode rc = index::FIND(platform::UpCaseText(name));
    *found = rc == 0 && index::Found();
    return rc;
}

store::table::TableCode BuildPlantIndex(const std::string& indexPath) {
    return index::BuildAndOpen(index::PlantKeyMaker(), indexPath + " NOCACHE", 1);
}

WriteThroughOff::WriteThroughOff() : wasOn_(store::table::WriteThroughOn()) { store::table::SetWriteThrough(false); }
WriteThroughOff::~WriteThroughOff() { store::table::SetWriteThrough(wasOn_); }

ErrorHaltOff::ErrorHaltOff() : wasOn_(store::table::ErrorHaltOn()) { store::table::SetErrorHalt(false); }
ErrorHaltOff::~ErrorHaltOff() { store::table::SetErrorHalt(wasOn_); }

bool FileExists(std::string_view name) {
    return !platform::HasWildcards(name) && platform::EntryExists(name, platform::EntryKind::Any);
}

bool RegularFileExists(std::string_view name) {
    return !platform::HasWildcards(name) && platform::EntryExists(name, platform::EntryKind::RegularFile);
}

store::table::TableCode CreateDataTable(std::string_view path, DataKind kind) {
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
    result.headerCount = store::table::HeaderRecCount();
    result.recordCount = store::table::RecCount();

    const std::string indexPath = IndexPathFor(store::table::DbfName());
    if (OpenPlantIndex(indexPath) != 0) {
        store::table::TakeErrorMessage();  // a rebuild follows; only its failure is reported
        if (rebuildNotice) rebuildNotice(true);
        // The program that has the table open for changes may be writing the index beside it.
        store::table::TableCode rc =
            openFor == OpenFor::Reading ? platform::kDosAccessDenied : BuildPlantIndex(indexPath);
        if (rc == platform::kDosAccessDenied &&
            (openFor == OpenFor::Reading || !platform::CanCreateIn(platform::SplitPath(indexPath).dir))) {
            if (auto folder = IndexInTemporaryFolder(indexPath)) {
                result.temporaryIndex = std::move(*folder);
                rc = 0;
            }
        }
        if (rebuildNotice) rebuildNotice(false);
        if (rc != 0) return fail(rc);
        result.indexRebuilt = true;
    }

    store::table::SetDeleted(true);
    result.kind = store::table::Field(1) == "HPLANTNAME" ? DataKind::Herbaceous : DataKind::Landscape;
    return result;
}

}  // namespace store
