// The record writers and the maintenance commands on generated landscape data files of
// 10^5 and 10^6 records, through the code the commands use:
//   - one Add, one Modify with a rename and one Delete, each a median of single operations
//     in milliseconds (target 5 ms), on a file in memory (/dev/shm, where fdatasync costs
//     nothing) and, beside it, on the temp directory's disk, whose difference is the
//     commits' fdatasync time;
//   - Update Field Lists against one physical read of the table: a warm read() of the
//     same file in 1 MiB blocks in the same round (target 3x), with the table layer's own
//     scan in physical order beside it;
//   - Undelete over a table with 10% of its records deleted against one walk of the index
//     (target 3x);
//   - Pack of those 10% against writing the table once plus Index_On (target 2x).
// Usage: bench_editing [N ...]   (default 100000 1000000)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "datafile/maintenance.h"
#include "editing/field_lists.h"
#include "editing/record_writes.h"
#include "framework/history_block.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace {

namespace fs = std::filesystem;
using benchgen::Check;
using benchgen::Samples;
using benchgen::Seconds;

constexpr int kSingleOperations = 21;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

void Open(const std::string& table) {
    store::table::SetWriteThrough(true);  // as the program runs
    Check(store::OpenTableAndIndex(table, buffer, {}).code == 0, "OpenTableAndIndex");
}

editing::TRecordDialogData Named(const std::string& name) {
    editing::TRecordDialogData data{};
    data.plantName.Set(name);
    data.commonName.Set("bench");
    return data;
}

// The milliseconds of each single operation: Add a new name, rename it, delete it.
struct SingleTimes {
    Samples add, rename, remove;
};

SingleTimes TimeSingles(const std::string& table, const char* tag) {
    Open(table);
    SingleTimes times;
    for (int i = 0; i < kSingleOperations; ++i) {
        const std::string name = std::string("Zbench ") + tag + std::to_string(i);
        const std::string renamed = std::string("Abench ") + tag + std::to_string(i);
        times.add.push_back(1000 * Seconds([&] { Check(editing::AppendPlant(Named(name)) == 0, "Add"); }));
        times.rename.push_back(1000 * Seconds([&] {
                                   Check(editing::FindPlant(name), "Modify: find");
                                   Check(editing::ReplacePlant(Named(renamed)) == 0, "Modify: replace");
                               }));
        times.remove.push_back(1000 * Seconds([&] {
                                   Check(editing::FindPlant(renamed), "Delete: find");
                                   Check(editing::DeleteCurrentPlant() == 0, "Delete");
                               }));
    }
    Check(store::table::CloseDatabases() == 0, "close");
    return times;
}

void PrintSingle(const char* what, const Samples& memory, const Samples& disk) {
    const benchgen::Spread m = benchgen::SpreadOf(memory);
    const benchgen::Spread d = benchgen::SpreadOf(disk);
    std::printf(
        "  %-22s %7.3f/%7.3f/%7.3f ms without fdatasync (target median <= 5)   on disk %7.3f/%7.3f/%7.3f ms"
        "   fdatasync ~%6.3f ms\n",
        what, m.min, m.median, m.max, d.min, d.median, d.max, d.median - m.median);
}

// Marks every tenth record deleted, committed once.
void DeleteTenth() {
    store::table::SetWriteThrough(false);
    for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); n += 10) {
        Check(store::table::GO(n) == 0, "GO");
        Check(store::table::DeleteRec() == 0, "DeleteRec");
    }
    Check(store::table::FlushDbf() == 0, "FlushDbf");
    store::table::SetWriteThrough(true);
}

// Every record peeked in physical order, as the scan reads them.
double LayerScan() {
    return Seconds([] {
        std::int64_t sum = 0;
        for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
            const std::uint8_t* raw = store::table::PeekRawRecord(n);
            Check(raw != nullptr, "PeekRawRecord");
            sum += raw[1];
        }
        benchmark::DoNotOptimize(sum);
    });
}

double WalkIndex() {
    return Seconds([] {
        std::int64_t count = 0;
        for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF();
             Check(store::table::SKIP(1) == 0, "SKIP")) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    });
}

void RunSize(std::uint64_t n, const fs::path& memoryDir, const fs::path& diskDir) {
    std::printf("N = %llu\n", static_cast<unsigned long long>(n));
    benchgen::PrintHeading();
    const std::string memoryTable = (memoryDir / "BENCH.DBF").string();
    const std::string diskTable = (diskDir / "BENCH.DBF").string();
    benchgen::WritePlantTable(memoryTable, n);
    fs::copy_file(memoryTable, diskTable, fs::copy_options::overwrite_existing);
    Open(memoryTable);  // builds the index
    Check(store::table::CloseDatabases() == 0, "close");
    Open(diskTable);
    Check(store::table::CloseDatabases() == 0, "close");

    const SingleTimes memory = TimeSingles(memoryTable, "m");
    const SingleTimes disk = TimeSingles(diskTable, "d");
    PrintSingle("Add", memory.add, disk.add);
    PrintSingle("Modify with a rename", memory.rename, disk.rename);
    PrintSingle("Delete", memory.remove, disk.remove);

    Open(memoryTable);
    store::table::SetDeleted(true);
    benchgen::ReadFileOnce(memoryTable);  // warm
    const std::vector<Samples> lists = benchgen::PairedTimings({
        [] {
            THistoryBlock history;
            return Seconds([&] { editing::AddFieldChoices(history, [](std::int64_t) {}); });
        },
        [&memoryTable] { return Seconds([&memoryTable] { benchgen::ReadFileOnce(memoryTable); }); },
        [] { return LayerScan(); },
    });
    benchgen::PrintPair("Update Field Lists", lists[0], "read()", lists[1], "<= 3");
    benchgen::PrintPair("  layer scan, physical order", lists[2], "read()", lists[1], "");

    const std::vector<Samples> undelete = benchgen::PairedTimings({
        [] {
            DeleteTenth();
            return Seconds([] { Check(datafile::RecallDeleted([](const std::string&) {}) == 0, "Undelete"); });
        },
        [] { return WalkIndex(); },
    });
    benchgen::PrintPair("Undelete (10% deleted)", undelete[0], "index walk", undelete[1], "<= 3");

    const std::string copy = (memoryDir / "COPY.DBF").string();
    const std::vector<Samples> pack = benchgen::PairedTimings({
        [] {
            DeleteTenth();
            return Seconds([] { Check(store::table::Pack() == 0, "Pack"); });
        },
        [&copy] {
            fs::remove(copy);  // untimed: the reference writes new files
            fs::remove(copy + ".IND");
            return Seconds([&copy] {
                Check(store::table::CopyFile(store::table::DbfName(), copy) == 0, "CopyFile");
                Check(store::index::Index_On(store::index::PlantKeyMaker(), copy + ".IND") == 0, "Index_On");
            });
        },
    });
    benchgen::PrintPair("Pack (10% deleted)", pack[0], "write + Index_On", pack[1], "<= 2");
    Check(store::table::CloseDatabases() == 0, "close");
    for (const fs::path& dir : {memoryDir, diskDir}) {
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    }
}

fs::path FreshDir(const fs::path& parent) {
    std::string pattern = (parent / "orva-bench-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::uint64_t> sizes = benchgen::SizesFromArguments(argc, argv);
    const fs::path memoryDir = FreshDir(fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
    const fs::path diskDir = FreshDir(fs::temp_directory_path());
    store::table::SetErrorHalt(false);
    for (std::uint64_t n : sizes) RunSize(n, memoryDir, diskDir);
    fs::remove_all(memoryDir);
    fs::remove_all(diskDir);
    return 0;
}
