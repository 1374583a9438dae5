// The crash loop's child: a random series of Add, Modify, Delete, Undelete, Pack and
// Rebuild Index on DIR/PLANTS.DBF through the writers the commands use, each announced in
// the side file before it starts and marked done when it returns (workload_log.h). It runs
// until it is killed or has done its operations.
// With "keep-names" it renames no record in place (Modify, answer No): an interrupted
// in-place rename can leave the index with the old key (see crash_loop.cpp).
//   crash_workload DIR SEED SIDEFILE [keep-names]
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "datafile/maintenance.h"
#include "editing/record_dialog.h"
#include "editing/record_writes.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"
#include "workload_log.h"

namespace {

constexpr int kOperations = 3000;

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
    crash::Model model;
    store::table::SetDeleted(false);
    for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
        if (store::table::GO(n) != 0) Fail("cannot read record " + std::to_string(n));
        std::string name = store::table::FieldText(store::kNameField);
        std::string common = store::table::FieldText(store::kCommonNameField);
        name.erase(name.find_last_not_of(' ') + 1);
        common.erase(common.find_last_not_of(' ') + 1);
        model.push_back({name, common, store::table::Deleted()});
    }
    store::table::SetDeleted(true);
    return model;
}

class Workload {
public:
    Workload(unsigned seed, const SideFile& side, crash::Model model, bool renameInPlace)
        : random_(seed), seed_(seed), side_(side), model_(std::move(model)), renameInPlace_(renameInPlace) {}

    void Step(int i) {
        const std::string fresh = "S" + std::to_string(seed_) + "_" + std::to_string(i);
        const int pick = Below(100);
        const crash::ModelRecord* live = PickLive();
        crash::Operation op;
        if (pick < 35 || !live) {
            op = {"ADD", fresh, "c" + std::to_string(i)};
        } else if (pick < 55) {
            op = {"MOD", live->name, "m" + std::to_string(i)};
        } else if (pick < 63) {
            op = {renameInPlace_ ? "REN" : "NEW", live->name, fresh};
        } else if (pick < 70) {
            op = {"NEW", live->name, fresh};
        } else if (pick < 88) {
            op = {"DEL", live->name, "-"};
        } else if (pick < 92) {
            op = {"UND", "-", "-"};
        } else if (pick < 96) {
            op = {"PACK", "-", "-"};
        } else {
            op = {"REIDX", "-", "-"};
        }
        side_.Line("B " + op.verb + " " + op.name + " " + op.argument);
        Run(op);
        side_.Line("D");
        crash::Apply(op, model_);
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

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

    static void Run(const crash::Operation& op) {
        editing::TRecordDialogData data{};
        if (op.verb == "ADD") {
            data.plantName.Set(op.name);
            data.commonName.Set(op.argument);
            Check(editing::AppendPlant(data), op);
        } else if (op.verb == "MOD") {
            data = Found(op.name);
            data.commonName.Set(op.argument);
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
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: crash_workload DIR SEED SIDEFILE [keep-names]\n");
        return 2;
    }
    const SideFile side(argv[3]);
    if (!side.Ok()) return 2;
    static std::array<std::uint8_t, store::kPlantBufferSize> buffer{};
    store::table::SetWriteThrough(true);
    const std::string table = std::string(argv[1]) + "/PLANTS.DBF";
    if (store::OpenTableAndIndex(table, buffer, {}).code != 0) Fail("cannot open " + table);
    const bool renameInPlace = argc == 4 || std::string(argv[4]) != "keep-names";
    Workload workload(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), side, ReadModel(), renameInPlace);
    for (int i = 0; i < kOperations; ++i) workload.Step(i);
    store::table::CloseDatabases();
    return 0;
}
