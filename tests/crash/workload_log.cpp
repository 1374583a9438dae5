/*
 * Parses the workload's side file into operations and replays them on a list of records in memory,
 * the state that a table is then compared with. Apply changes that list by one operation, so
 * operations must be applied in log order. The remaining functions derive listed names, imported
 * records and file names from a model or an operation; the writers and the checks both call them,
 * so the two sides cannot drift apart.
 */
#include "workload_log.h"

#include <algorithm>
#include <sstream>

#include "store/record_schema.h"

namespace crash {
namespace {

// The predicate keeps a reference to name, so it must not outlive the caller's string.
auto NamedLive(const std::string& name) {
    return [&name](const ModelRecord& r) { return !r.deleted && r.name == name; };
}

ModelRecord* Live(Model& model, const std::string& name) {
    const auto found = std::find_if(model.begin(), model.end(), NamedLive(name));
    return found == model.end() ? nullptr : &*found;
}

}  // namespace

void Apply(const Operation& op, Model& model) {
    // Looked up before any change; when no live record has the name, MOD, REN, NEW and DEL do
    // nothing.
    ModelRecord* record = Live(model, op.name);
    if (op.verb == "ADD") {
        model.push_back({op.name, op.argument, false});
    } else if (op.verb == "MOD" && record) {
        record->common = op.argument;
    } else if (op.verb == "REN" && record) {
        record->name = op.argument;
    } else if (op.verb == "NEW" && record) {
        // The new record, with its copy of record->common, is built before push_back can move the
        // elements; record may dangle afterwards.
        model.push_back({op.argument, record->common, false});
    } else if (op.verb == "DEL" && record) {
        record->deleted = true;
    } else if (op.verb == "UND") {
        for (ModelRecord& r : model) r.deleted = false;
    } else if (op.verb == "PACK") {
        std::erase_if(model, [](const ModelRecord& r) { return r.deleted; });
    } else if (op.verb.starts_with("IMP")) {
        const Model imported = ImportedRecords(op);
        model.insert(model.end(), imported.begin(), imported.end());
    }
}

std::vector<Operation> ParseLog(const std::string& text) {
    std::vector<Operation> ops;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline reaches the end of the text inside the loop only on a line without its newline.
        // "B ADD a x" and a newline, then a bare "D", gives one operation that is not done.
        if (in.eof() && !text.ends_with('\n')) break;  // torn by the kill
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // A "D" closes the latest "B", which works because operations do not overlap in the log.
        if (tag == "D" && !ops.empty()) {
            ops.back().done = true;
        } else if (tag == "B") {
            Operation op;
            words >> op.verb >> op.name >> op.argument;
            ops.push_back(op);
        }
    }
    return ops;
}

const ModelRecord* FindLive(const Model& model, const std::string& name) {
    const auto found = std::find_if(model.begin(), model.end(), NamedLive(name));
    return found == model.end() ? nullptr : &*found;
}

std::vector<std::string> ListedNames(const Model& model) {
    std::vector<std::string> names;
    for (const ModelRecord& r : model) {
        if (!r.deleted) names.push_back(r.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Model ImportedRecords(const Operation& op) {
    Model records;
    const int count = std::atoi(op.argument.c_str());
    // Name x with argument 2 gives x_0 with i0 and x_1 with i1; an argument that is no number
    // counts as 0 and gives no records.
    for (int k = 0; k < count; ++k) records.push_back({op.name + "_" + std::to_string(k), "i" + std::to_string(k)});
    return records;
}

std::string FileOf(const Operation& op) {
    struct Written {
        const char* verb;
        std::string file;
    };
    const Written files[] = {{"LIST", op.name + ".LST"},
                             {"EXPT", op.name + ".TXT"},
                             {"EXPC", op.name + ".CSV"},
                             {"EXPD", op.name + ".DBF"},
                             {"PRN", "PLANTS.PRN"},
                             {"BAK", "PLANTS.DBK"},
                             {"IMPT", "IN_" + op.name + ".TXT"},
                             {"IMPC", "IN_" + op.name + ".CSV"},
                             {"IMPD", "IN_" + op.name + ".DBF"},
                             {"UFL", "PLANTS.HST"}};
    for (const Written& w : files) {
        if (op.verb == w.verb) return w.file;
    }
    // The empty string is what FileWriters::Writes tests to tell that an operation has no file.
    return {};
}

void FillRecord(store::table::RecordView record, const ModelRecord& from) {
    record.Clear();
    record.SetFieldText(store::kNameField, from.name);
    record.SetFieldText(store::kCommonNameField, from.common);
    record.SetFieldText(store::kFamilyField, from.common);
    record.SetDeleted(from.deleted);
}

}  // namespace crash
