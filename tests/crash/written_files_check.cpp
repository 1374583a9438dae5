/*
 * Compares the files that a workload run left on disk with what its log and models say they must
 * hold. CheckWrittenFiles derives each expected content from the model before the operation;
 * CheckLeftovers looks for files that no operation accounts for. Both return an empty string for
 * success, or the text of the first failure. An operation not marked done may have left the old
 * state or the new one, and an appending print also a part of its text. Operations and models are
 * matched by index, so before needs an entry for each operation.
 */
#include "written_files_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <set>

#include "datafile/choice_lists_file.h"
#include "framework/history_block.h"
#include "print/output_device.h"
#include "printout.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "table_image.h"

namespace crash {
namespace {

namespace fs = std::filesystem;

using Bytes = std::optional<std::string>;  // a file's bytes, none when it is not there

Bytes ReadFile(const fs::path& path) {
    // A missing file gives none and an empty file gives "", and the checks below depend on telling
    // the two apart.
    if (!fs::exists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How held differs from expected.
std::string Difference(const std::string& held, const std::string& expected) {
    // The four-iterator mismatch stops at the shorter end, so a file cut short is reported at its
    // own length: 4 bytes held of 8 expected, all equal so far, differ "from byte 4 on". Offsets
    // count from 0.
    const auto at = std::mismatch(held.begin(), held.end(), expected.begin(), expected.end()).first - held.begin();
    return std::to_string(held.size()) + " bytes, not the " + std::to_string(expected.size()) +
           " expected (they differ from byte " + std::to_string(at) + " on)";
}

std::string Describe(const Operation& op) {
    return op.verb + " " + op.name + " " + op.argument + (op.done ? "" : " (in flight)");
}

// The Plant List's records, in its order.
Model ListedRecords(const Model& model) {
    Model records;
    // The pointer can be followed without a test because ListedNames gives only names of records
    // that are not deleted, which FindLive then finds.
    for (const std::string& name : ListedNames(model)) records.push_back(*FindLive(model, name));
    return records;
}

std::string ListBytes(const Model& model) {
    std::string bytes;
    // The last name gets its line end too, and an empty list expects an empty file.
    for (const std::string& name : ListedNames(model)) bytes += name + "\r\n";
    return bytes;
}

// Each listed record's line: name, common name, family (the common name again) and 27
// empty values.
std::string DelimitedBytes(const Model& model, char separator) {
    std::string bytes;
    for (const ModelRecord& r : ListedRecords(model)) {
        // Three values and 27 further separators make 30 columns: 2 separators between the values
        // and 27 after them, 29 in all. Nothing is quoted.
        bytes +=
            r.name + separator + r.common + separator + r.common + std::string(store::kPlantFieldCount - 3, separator);
        bytes += "\r\n";
    }
    return bytes;
}

// The printout of the Plant List, printed again from the model to scratch.
std::string Printout(const Model& model, const fs::path& scratch) {
    std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    std::array<std::uint8_t, store::kPlantRecordLength> raw{};
    // The view works on the local buffer, which each name found below overwrites; the field
    // callback then reads from the same view.
    store::table::RecordView record(store::PlantLayout(store::DataKind::Landscape), buffer);
    const print::PrintSource source{[] { return true; },
                                    [&](const std::string& name) {
                                        const ModelRecord* found = FindLive(model, name);
                                        if (!found) return false;
                                        // Through the file's form, as a record read from the
                                        // table holds it: every field at its full width.
                                        FillRecord(record, *found);
                                        record.ToRaw(raw.data());
                                        record.FromRaw(raw.data());
                                        return true;
                                    },
                                    [&record](int n, std::string& out) { record.AppendFieldText(n, out); }};
    {
        // The inner block ends the device before the scratch file is read back, so the bytes
        // compared are those of a finished printout.
        print::OutputDevice device;
        if (device.SetOutputFile(scratch.string()) != 0) return "(the printout cannot be made again)";
        device.FileOutput(true);
        (void)PrintNames(device, ListedNames(model), source);
        device.FileOutput(false);
        (void)device.SetOutputFile("");
    }
    const Bytes printed = ReadFile(scratch);
    // Removed after each printout, so that no earlier one is left for the next call to meet.
    fs::remove(scratch);
    return printed.value_or("");
}

// A table holds the records, by the table layer and by the independent reader.
std::string TableHolds(const fs::path& path, const Model& records, const std::string& reader) {
    const Model image = ReadTableImage(path);
    // The comparison covers order, names, common names and deleted marks, so the two counts in the
    // message can be equal. A record that could not be read stands last in the image, and its name
    // carries the layer's message.
    if (image != records) {
        return "holds " + std::to_string(image.size()) + " records" +
               (image.empty() ? std::string() : " (the last " + image.back().name + ")") + ", " +
               std::to_string(records.size()) + " expected";
    }
    const std::string seen = ReaderView(reader, path);
    if (seen != ExpectedReaderView(records)) return "the independent reader sees otherwise:\n" + seen;
    return {};
}

// The family values that Update Field Lists gathers from the model's records.
std::set<std::string> FamilyValues(const Model& model, const std::string& whose) {
    std::set<std::string> values;
    for (const ModelRecord& r : model) {
        // "live" leaves out deleted records and "all" counts them. Empty values are skipped, and
        // the set folds records that share a family into one value.
        if ((whose == "all" || !r.deleted) && !r.common.empty()) values.insert(r.common);
    }
    return values;
}

// One check of all the written files. It keeps references only, so the caller's objects must
// outlive it; ops_[i] ran on the table that before_[i] describes.
class WrittenFiles {
public:
    WrittenFiles(const fs::path& dir, const std::vector<Operation>& ops, const std::vector<Model>& before,
                 const std::string& reader, const fs::path& scratch)
        : dir_(dir), ops_(ops), before_(before), reader_(reader), scratch_(scratch) {}

    std::string Check() const {
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            if (std::string failure = NewFile(i); !failure.empty()) return Describe(ops_[i]) + ": " + failure;
        }
        // The three files here are shared by several operations, so each check replays the whole
        // log instead of looking at one operation.
        for (const auto& check : {&WrittenFiles::PrintFile, &WrittenFiles::Backup, &WrittenFiles::ChoiceLists}) {
            if (std::string failure = (this->*check)(); !failure.empty()) return failure;
        }
        return {};
    }

private:
    // LIST and EXP*: each writes a file of its own.
    std::string NewFile(std::size_t i) const {
        const Operation& op = ops_[i];
        if (op.verb != "LIST" && !op.verb.starts_with("EXP")) return {};
        const fs::path path = dir_ / FileOf(op);
        // An operation in flight may have left no file, but a file that is there must be complete,
        // whether the operation is done or not.
        if (!fs::exists(path)) return op.done ? "the file is missing" : "";
        if (op.verb == "EXPD") return TableHolds(path, ListedRecords(before_[i]), reader_);
        const std::string expected =
            op.verb == "LIST" ? ListBytes(before_[i]) : DelimitedBytes(before_[i], op.verb == "EXPT" ? '\t' : ',');
        const std::string held = ReadFile(path).value_or("");
        return held == expected ? "" : "the file holds " + Difference(held, expected);
    }

    // Replays the prints to get the file's expected bytes. After a "new" print P1 and an "append"
    // print P2, both done, the file must be P1 + P2; a "replace" done after them leaves only its
    // own printout.
    std::string PrintFile() const {
        Bytes file;  // after the prints done
        const Operation* inFlight = nullptr;
        std::string printout;  // of the print in flight
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            const Operation& op = ops_[i];
            if (op.verb != "PRN") continue;
            // "new" requires that no print file exists at this point, and "replace" and "append"
            // require one. This also guarantees that file has a value wherever an append reads it
            // below.
            if ((op.argument != "new") != file.has_value()) return Describe(op) + ": the print file was not as it says";
            const std::string printed = Printout(before_[i], scratch_);
            if (!op.done) {
                inFlight = &op;
                printout = printed;
            } else {
                file = op.argument == "append" ? *file + printed : printed;
            }
        }
        const Bytes held = ReadFile(dir_ / "PLANTS.PRN");
        // Also true when both are none: no print was done and no file is there.
        if (held == file) return {};
        if (inFlight && held) {
            // A "new" or "replace" print in flight may have finished its file, but a partial
            // printout is a failure.
            if (*held == printout && inFlight->argument != "append") return {};
            const std::string whole = file.value_or("") + printout;
            // An append in flight may stop anywhere in its text. With "AB" on file and "CD" being
            // added, "AB", "ABC" and "ABCD" pass, while "A" fails because earlier prints must
            // stay.
            if (inFlight->argument == "append" && held->starts_with(*file) && whole.starts_with(*held)) return {};
        }
        const std::string done = held && file ? Difference(*held, *file) : held ? "a file" : "nothing";
        return "PLANTS.PRN holds " + done + " after the prints done" +
               (inFlight ? ", nor what " + Describe(*inFlight) + " may leave" : "");
    }

    std::string Backup() const {
        const Model* backup = nullptr;  // the table at the last backup done
        const Model* inFlight = nullptr;
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            // The conditional picks which pointer is assigned, so a later backup done replaces an
            // earlier one and the one in flight is kept apart.
            if (ops_[i].verb == "BAK") (ops_[i].done ? backup : inFlight) = &before_[i];
        }
        const fs::path path = dir_ / "PLANTS.DBK";
        if (!fs::exists(path)) return backup ? "PLANTS.DBK is missing" : "";
        const std::string failure = backup ? TableHolds(path, *backup, reader_) : "is there before any backup";
        // Without a backup done, failure is already set, so the file passes only if it is the
        // complete copy of the backup in flight.
        if (failure.empty() || (inFlight && TableHolds(path, *inFlight, reader_).empty())) return {};
        return "PLANTS.DBK " + failure + (inFlight ? ", and is not the backup in flight either" : "");
    }

    std::string ChoiceLists() const {
        std::optional<std::set<std::string>> saved;  // by the last Update Field Lists done
        std::optional<std::set<std::string>> inFlight;
        for (std::size_t i = 0; i < ops_.size(); ++i) {
            if (ops_[i].verb != "UFL") continue;
            // Choices accumulate: if one update saved {Rosaceae} and the next gathers {Fagaceae},
            // both are expected. Starting from the saved set also keeps values whose records have
            // since been renamed, deleted or packed away.
            std::set<std::string> gathered = saved.value_or(std::set<std::string>{});
            gathered.merge(FamilyValues(before_[i], ops_[i].argument));
            (ops_[i].done ? saved : inFlight) = gathered;
        }
        const std::string path = (dir_ / "PLANTS.HST").string();
        if (!fs::exists(path)) return saved ? "PLANTS.HST is missing" : "";
        THistoryBlock block;
        if (datafile::LoadChoiceLists(path, block) != datafile::ChoiceListsLoad::Loaded)
            return "PLANTS.HST does not load";
        for (int field = store::kFirstChoiceField; field <= store::kLastChoiceField; ++field) {
            // The workload fills no choice field but the family, so a choice listed for one of
            // these fields is a failure.
            if (block.Count(static_cast<std::uint8_t>(store::ChoiceListOf(field))) != 0) {
                return "PLANTS.HST holds choices of field " + std::to_string(field) + ", which no record has";
            }
        }
        const std::vector<std::string> entries =
            block.Entries(static_cast<std::uint8_t>(store::ChoiceListOf(store::kFamilyField)));
        const std::set<std::string> family(entries.begin(), entries.end());
        // The set would hide an entry listed twice, hence the comparison of sizes. An optional
        // without a value equals no set, so a file from no known update does not pass, even an
        // empty one.
        if (family.size() == entries.size() && (family == saved || family == inFlight)) return {};
        // The set in flight was built on the saved one, so it is the wider of the two and enough
        // to tell which values are foreign.
        const std::set<std::string> expected = inFlight.value_or(saved.value_or(std::set<std::string>{}));
        for (const std::string& value : family) {
            if (!expected.contains(value)) return "PLANTS.HST holds the family " + value + ", which no record had";
        }
        // Reached when no value is foreign, so entries are missing or listed twice; the message
        // gives counts only.
        return "PLANTS.HST holds " + std::to_string(entries.size()) + " families, " +
               (saved ? std::to_string(saved->size()) : std::string("none")) + " expected" +
               (inFlight ? " or " + std::to_string(inFlight->size()) : std::string());
    }

    const fs::path& dir_;
    const std::vector<Operation>& ops_;
    const std::vector<Model>& before_;
    const std::string& reader_;
    const fs::path& scratch_;
};

// A temporary that the next open of the data file removes, made by the operation.
bool RemovedByOpen(const Operation& op, const std::string& name) {
    // Each name is tied to the verbs that may leave it: PLANTS.DBF.pack passes during a PACK, but
    // the same file during a DEL is reported. An append print is given no temporary.
    if (name == "PLANTS.DBF.pack") return op.verb == "PACK";
    if (name == "PLANTS.IND.$$$") return op.verb == "REIDX" || op.verb == "PACK" || op.verb.starts_with("IMP");
    if (name == "PLANTS.DBK.$$$") return op.verb == "BAK";
    if (name == "PLANTS.PRN.$$$") return op.verb == "PRN" && op.argument != "append";
    return name == "PLANTS.HST.$$$" && op.verb == "UFL";
}

// A temporary that only the writer's next run to the same file replaces.
bool ReplacedByNextRun(const Operation& op, const std::string& name) {
    // For example, with LIST oaks in flight, oaks.LST.$$$ is accepted; the temporary of any other
    // list is not.
    return (op.verb == "LIST" || op.verb.starts_with("EXP")) && name == FileOf(op) + ".$$$";
}

}  // namespace

// Returns the first file that nothing explains, in directory order. A temporary awaiting the
// writer's next run is no failure, but its verb is added to strays, which must therefore not be
// null.
std::string CheckLeftovers(const fs::path& dir, const std::vector<Operation>& ops, std::vector<std::string>* strays) {
    std::set<std::string> known = {"PLANTS.DBF", "PLANTS.IND", "side.log", "PLANTS.PRN", "PLANTS.DBK", "PLANTS.HST"};
    // FileOf is empty for operations without a file; that adds an empty name, which no directory
    // entry has.
    for (const Operation& op : ops) known.insert(FileOf(op));
    // Only the last operation can be in flight, since each one is logged as returned before the
    // next starts.
    const Operation* inFlight = !ops.empty() && !ops.back().done ? &ops.back() : nullptr;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (known.contains(name) || name.starts_with("IN_")) continue;  // IN_: an import's source
        if (ops.empty() && name == "PLANTS.IND.$$$") continue;  // the workload's open was building the index
        if (inFlight && RemovedByOpen(*inFlight, name)) continue;
        if (inFlight && ReplacedByNextRun(*inFlight, name)) {
            strays->push_back(inFlight->verb);
            continue;
        }
        return name + " is left over" + (inFlight ? ", in flight " + Describe(*inFlight) : std::string());
    }
    return {};
}

std::string CheckWrittenFiles(const fs::path& dir, const std::vector<Operation>& ops, const std::vector<Model>& before,
                              const std::string& reader, const fs::path& scratch) {
    // Held during the whole check, so that an error while reading a damaged table comes back as a
    // failure text and does not halt the run.
    const store::ErrorHaltOff reported;
    return WrittenFiles(dir, ops, before, reader, scratch).Check();
}

}  // namespace crash
