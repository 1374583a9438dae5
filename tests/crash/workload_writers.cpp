/*
 * Runs the workload operations that write a file, and makes the sources that imports read. Run
 * picks the writer by the verb; depending on it, the data comes from the model's Plant List, the
 * open table or an import file. PrepareImport must have written an import's source before Run is
 * called for it. Failures come back as table layer or DOS codes, 0 meaning success. The choice
 * lists carry over from one operation to the next.
 */
#include "workload_writers.h"

#include <array>
#include <fstream>
#include <vector>

#include "datafile/choice_lists_file.h"
#include "editing/field_lists.h"
#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "interchange/export_records.h"
#include "interchange/import_records.h"
#include "platform/codepage.h"
#include "platform/dos_error.h"
#include "printout.h"
#include "search/list_file.h"
#include "store/bulk_append.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace crash {
namespace {

using store::table::TableCode;

TStringCollection PlantList(const Model& model) {
    TStringCollection names;
    for (const std::string& name : ListedNames(model)) names.Insert(name);
    return names;
}

// The tab format for EXPT and IMPT, the comma format for EXPC and IMPC.
interchange::FileFormat FormatOf(const std::string& verb) {
    // Only the last letter counts. A verb that does not end in T gets the comma, so EXPD and IMPD
    // have to be handled before the format is asked for.
    return verb.ends_with('T') ? interchange::FileFormat::Tab : interchange::FileFormat::Comma;
}

char SeparatorOf(const std::string& verb) { return interchange::SeparatorOf(FormatOf(verb)); }

// As the print command finds a listed name.
bool FindName(const std::string& name) {
    // The key is sought in capitals, "ACER RUBRUM" for "Acer rubrum". A FIND without an error is
    // not yet a hit, so Found is asked as well.
    return store::index::FIND(platform::UpCaseText(name)) == 0 && store::index::Found();
}

// A plant table of the records at path, written in the work area after the selected one.
TableCode WriteSourceTable(const std::string& path, const Model& records) {
    // Both guards last until the return, so they cover the appends and the close too.
    const store::ErrorHaltOff halt;
    const store::WriteThroughOff committedAtClose;
    std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    const int home = store::table::CurrentArea();
    TableCode rc = store::CreateDataTable(path, store::DataKind::Landscape);
    if (rc == 0) rc = store::table::Select(home + 1);
    if (rc == 0) rc = store::table::USE(path, buffer.data(), buffer.size());
    // After a failure rc stays set and the remaining rounds do nothing, so the first code
    // survives.
    for (const ModelRecord& record : records) {
        if (rc == 0) rc = store::table::ClearRecord();
        if (rc == 0) FillRecord(store::table::CurrentRecord(), record);
        if (rc == 0) rc = store::table::Append();
    }
    const TableCode closed = store::table::USE("", nullptr, 0);
    const TableCode back = store::table::Select(home);
    // The earliest failure wins: making the table, then closing it, then going back to the home
    // area.
    return rc != 0 ? rc : closed != 0 ? closed : back;
}

}  // namespace

FileWriters::FileWriters(std::string dir, std::span<std::uint8_t> recordBuffer)
    : dir_(std::move(dir)), recordBuffer_(recordBuffer) {}

std::string FileWriters::PrintHow(bool appendAnswer) const {
    // The answer counts only when a print file is there. Ask before the print runs, since the
    // print itself creates the file.
    if (!store::RegularFileExists(PathOf({"PRN", "-", "-"}))) return "new";
    return appendAnswer ? "append" : "replace";
}

std::string FileWriters::ListsWhose() { return store::table::DeletedFilterOn() ? "live" : "all"; }

TableCode FileWriters::PrepareImport(const Operation& op) const {
    const Model records = ImportedRecords(op);
    if (op.verb == "IMPD") return WriteSourceTable(PathOf(op), records);
    std::string text;
    for (const ModelRecord& r : records)
        text += interchange::DelimitedLine({r.name, r.common, r.common}, SeparatorOf(op.verb));
    std::ofstream out(PathOf(op), std::ios::binary);
    out << text;
    out.close();
    // Tested after close, so that a failure to flush the last bytes counts as a write fault too.
    return out ? 0 : platform::kDosWriteFault;
}

TableCode FileWriters::Run(const Operation& op, const Model& model) {
    const std::string path = PathOf(op);
    if (op.verb == "LIST") return search::WriteListFile(path, PlantList(model));
    if (op.verb == "EXPT" || op.verb == "EXPC")
        return interchange::ExportDelimited(PlantList(model), path, FormatOf(op.verb), {});
    if (op.verb == "EXPD") return interchange::ExportTable(PlantList(model), path, recordBuffer_, {});
    if (op.verb == "PRN") return Print(op, model);
    if (op.verb == "BAK") {
        const store::ErrorHaltOff halt;
        return store::table::CopyFile(store::table::DbfName(), path);
    }
    if (op.verb.starts_with("IMP")) return Import(op);
    (void)editing::AddFieldChoices(lists_, [](std::int64_t) {});
    // UFL is what remains once the other verbs are handled. lists_ is a member, so the choices of
    // an earlier UFL are still there when a later one saves; the checker adds up its expected sets
    // in the same way.
    return datafile::SaveChoiceLists(path, lists_);
}

TableCode FileWriters::Print(const Operation& op, const Model& model) const {
    const store::ErrorHaltOff reportedNotHalted;
    print::OutputDevice device;
    // "new" and "replace" both open the file without appending. A failure here returns before
    // anything is printed.
    if (TableCode rc = device.SetOutputFile(PathOf(op), op.argument == "append")) return rc;
    device.FileOutput(true);
    const print::PrintSource source{[] { return true; }, FindName,
                                    [](int n, std::string& out) { out += store::table::FieldText(n); }};
    (void)PrintNames(device, ListedNames(model), source);  // a failed write is the device's to report
    device.FileOutput(false);
    (void)device.SetOutputFile("");
    // Asked for last, after output is switched off and the file name cleared, so that the code
    // covers the whole print.
    return device.TakeFailure();
}

TableCode FileWriters::Import(const Operation& op) const {
    const std::string path = PathOf(op);
    if (op.verb == "IMPD") return store::AppendWithIndexBuiltOnce([&path] { return interchange::ImportTable(path); });
    const char separator = SeparatorOf(op.verb);
    return store::AppendWithIndexBuiltOnce([&] { return interchange::ImportDelimited(path, separator, {}); });
}

}  // namespace crash
