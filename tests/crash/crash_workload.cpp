// The crash loop's child: a random series of Add, Modify, Delete, Undelete, Pack and
// Rebuild Index on DIR/PLANTS.DBF and of the commands that write the user's other files
// (workload_writers.h) through the writers the commands use, each announced in the side
// file before it starts and marked done when it returns (workload_log.h). It runs until it
// is killed or has done its operations.
// With "keep-names" it renames no record in place (Modify, answer No): an interrupted
// in-place rename can leave the index with the old key (see crash_loop.cpp).
// Options: --journal PATH arms the fault seam's durability journal (platform/fault.h), so
// that the loop can undo what a crash of the machine would lose; --operations N does N
// operations instead of 3000; --stop-at K ends the workload (exit status
// platform::kCrashPointExit) just before its K-th file operation, and --stop-at 0 only counts
// them and prints "file operations: N" at the end.
//   crash_workload DIR SEED SIDEFILE [keep-names] [--journal PATH] [--operations N] [--stop-at K]
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <optional>

#include "datafile/maintenance.h"
#include "editing/record_dialog.h"
#include "editing/record_writes.h"
#include "platform/fault.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "table_image.h"
#include "workload_log.h"
#include "workload_writers.h"

namespace {

constexpr int kOperations = 3000;
constexpr int kMostImported = 30;  // records an import brings at most

// How often each operation is picked, set so that each kind takes a like share of the
// workload's time and so is in flight at a like number of the kills: the slow writers
// (an export to .DBF commits each record) are picked seldom, the quick ones often.
struct Share {
    const char* verb;
    int weight;
};
constexpr Share kMix[] = {{"ADD", 22},  {"MOD", 40},   {"REN", 10},  {"NEW", 15}, {"DEL", 40},  {"UND", 60},
                          {"PACK", 10}, {"REIDX", 20}, {"LIST", 20}, {"EXPT", 9}, {"EXPC", 8},  {"EXPD", 1},
                          {"PRN", 10},  {"BAK", 20},   {"IMPT", 8},  {"IMPC", 8}, {"IMPD", 10}, {"UFL", 22}};

class SideFile {
public:
    explicit SideFile(const char* path) : fd_(::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~SideFile() { ::close(fd_); }
    bool Ok() const { return fd_ >= 0; }
    void Line(const std::string& line) const {
        const std::string whole = line + "\n";
        if (::write(fd_, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size())) std::_Exit(4);
    }

private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "crash_workload: %s (%s)\n", why.c_str(), store::table::ErrorMessage().c_str());
    std::_Exit(3);
}

crash::Model ReadModel() {
    crash::Model model = crash::ReadImage();
    if (!model.empty() && model.back().name.starts_with(crash::kUnreadable)) Fail("cannot read " + model.back().name);
    return model;
}

class Workload {
public:
    Workload(unsigned seed, const SideFile& side, crash::Model model, bool renameInPlace, crash::FileWriters writers)
        : random_(seed),
          seed_(seed),
          side_(side),
          model_(std::move(model)),
          renameInPlace_(renameInPlace),
          writers_(std::move(writers)) {}

    void Step(int i) {
        const crash::Operation op = Choose(PickVerb(), i);
        if (op.verb.starts_with("IMP")) Check(writers_.PrepareImport(op), op);
        side_.Line("B " + op.verb + " " + op.name + " " + op.argument);
        Run(op);
        side_.Line("D");
        crash::Apply(op, model_);
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string PickVerb() {
        int total = 0;
        for (const Share& share : kMix) total += share.weight;
        int pick = Below(total);
        for (const Share& share : kMix) {
            if (pick < share.weight) return share.verb;
            pick -= share.weight;
        }
        return "ADD";
    }

    // The operation of the verb; one that needs a record not deleted becomes an Add when
    // there is none.
    crash::Operation Choose(const std::string& verb, int i) {
        const std::string fresh = "S" + std::to_string(seed_) + "_" + std::to_string(i);
        const std::string step = std::to_string(i);
        const crash::ModelRecord* live = PickLive();
        const bool onRecords = verb == "MOD" || verb == "REN" || verb == "NEW" || verb == "DEL";
        const bool onList = verb == "LIST" || verb.starts_with("EXP") || verb == "PRN";
        if (verb == "ADD" || (!live && (onRecords || onList))) return {"ADD", fresh, "c" + step};
        if (verb == "MOD") return {"MOD", live->name, "m" + step};
        if (verb == "REN") return {renameInPlace_ ? "REN" : "NEW", live->name, fresh};
        if (verb == "NEW") return {"NEW", live->name, fresh};
        if (verb == "DEL") return {"DEL", live->name, "-"};
        if (verb == "LIST" || verb.starts_with("EXP")) return {verb, fresh, "-"};
        if (verb == "PRN") return {verb, "-", writers_.PrintHow(Below(2) == 0)};
        if (verb.starts_with("IMP")) return {verb, fresh, std::to_string(1 + Below(kMostImported))};
        if (verb == "UFL") return {verb, "-", crash::FileWriters::ListsWhose()};
        return {verb, "-", "-"};  // UND, PACK, REIDX, BAK
    }

    const crash::ModelRecord* PickLive() {
        std::vector<const crash::ModelRecord*> live;
        for (const crash::ModelRecord& r : model_) {
            if (!r.deleted) live.push_back(&r);
        }
        return live.empty() ? nullptr : live[static_cast<std::size_t>(Below(static_cast<int>(live.size())))];
    }

    static editing::TRecordDialogData Found(const std::string& name) {
        if (!editing::FindPlant(name)) Fail("not found: " + name);
        return editing::RecordToDialog();
    }

    static void Check(store::table::TableCode rc, const crash::Operation& op) {
        if (rc != 0) Fail(op.verb + " " + op.name + " failed with " + std::to_string(rc));
    }

    void Run(const crash::Operation& op) {
        if (crash::FileWriters::Writes(op)) {
            Check(writers_.Run(op, model_), op);
            return;
        }
        editing::TRecordDialogData data{};
        if (op.verb == "ADD") {
            data.plantName.Set(op.name);
            data.commonName.Set(op.argument);
            data.family.Set(op.argument);
            Check(editing::AppendPlant(data), op);
        } else if (op.verb == "MOD") {
            data = Found(op.name);
            data.commonName.Set(op.argument);
            data.family.Set(op.argument);
            Check(editing::ReplacePlant(data), op);
        } else if (op.verb == "REN" || op.verb == "NEW") {
            data = Found(op.name);
            data.plantName.Set(op.argument);
            Check(op.verb == "REN" ? editing::ReplacePlant(data) : editing::AppendPlant(data), op);
        } else if (op.verb == "DEL") {
            (void)Found(op.name);
            Check(editing::DeleteCurrentPlant(), op);
        } else if (op.verb == "UND") {
            Check(datafile::RecallDeleted([](const std::string&) {}), op);  // the filter stays off, as in the program
        } else if (op.verb == "PACK") {
            Check(store::table::Pack(), op);
        } else {
            Check(store::index::REINDEX(), op);
        }
    }

    std::mt19937 random_;
    unsigned seed_;
    const SideFile& side_;
    crash::Model model_;
    bool renameInPlace_;
    crash::FileWriters writers_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: crash_workload DIR SEED SIDEFILE [keep-names] [--journal PATH] "
                     "[--operations N] [--stop-at K]\n");
        return 2;
    }
    bool renameInPlace = true;
    std::optional<platform::DurabilityJournal> journal;
    std::optional<platform::CrashPoint> stop;
    int operations = kOperations;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "keep-names") {
            renameInPlace = false;
        } else if (option == "--journal" && valued) {
            if (!journal.emplace(argv[++i]).Ok()) return 2;
        } else if (option == "--operations" && valued) {
            operations = std::atoi(argv[++i]);
        } else if (option == "--stop-at" && valued) {
            stop.emplace(std::strtoull(argv[++i], nullptr, 10));
        } else {
            return 2;
        }
    }
    const SideFile side(argv[3]);
    if (!side.Ok()) return 2;
    static std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    store::table::SetWriteThrough(true);
    const std::string table = std::string(argv[1]) + "/PLANTS.DBF";
    if (store::OpenTableAndIndex(table, buffer, {}).code != 0) Fail("cannot open " + table);
    Workload workload(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), side, ReadModel(), renameInPlace,
                      crash::FileWriters(argv[1], buffer));
    for (int i = 0; i < operations; ++i) workload.Step(i);
    store::table::CloseDatabases();
    if (stop) std::printf("file operations: %llu\n", static_cast<unsigned long long>(stop->OperationsSeen()));
    return 0;
}
