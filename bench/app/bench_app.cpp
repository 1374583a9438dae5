// The data file commands on generated landscape data files of 10^5 and 10^6 records, in
// process and without a screen (bench_program times the real program): Open with and
// without a valid index, Show All Names into the Plant List window, a plant-name search
// matching about 1% of the names, a notes search (1% of the records match), and Close
// (history file, tables, the list of every name). Every figure is min/median/max of
// paired rounds against a warm read() of the same file in 1 MiB blocks measured in the
// same round; the table layer's own scan is a row of its own. For the two searches the
// longest gap between progress counts is printed too (the target is a count at least
// every 100 ms). Resident memory is printed after each step and after malloc_trim, which
// tells memory the heap holds from memory still in use, and so is the peak from Open with
// a valid index through Show All Names to the plant-name search (of the last round).
// Usage: bench_app [N ...]   (default 100000 1000000)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "datafile/choice_lists_file.h"
#include "framework/history_block.h"
#include "framework/memory.h"
#include "platform/codepage.h"
#include "search/name_scan.h"
#include "search/plant_list_feed.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"
#include "views/plant_list_window.h"
#include "views/window_messages.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

using benchgen::Check;
using benchgen::Samples;
using benchgen::Seconds;

void Open(const std::string& table) {
    Check(store::OpenTableAndIndex(table, buffer, {}).code == 0, "OpenTableAndIndex");
}

// The prefix of a generated name whose share of the names is nearest to 1% (judged on
// a sample of the first names).
std::string OnePercentPrefix(std::uint64_t n) {
    n = std::min<std::uint64_t>(n, 50000);
    std::map<std::string, std::uint64_t> counts;
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::string name = platform::UpCaseText(benchgen::PlantName(i));
        for (std::size_t k = 1; k <= 16 && k <= name.size(); ++k) ++counts[name.substr(0, k)];
    }
    std::string best;
    double bestDistance = 1e9;
    for (const auto& [prefix, count] : counts) {
        const double distance = std::abs(static_cast<double>(count) / static_cast<double>(n) - 0.01);
        if (distance < bestDistance) bestDistance = distance, best = prefix;
    }
    return best;
}

// A scan feeding the Plant List window, as the commands do, timing the gaps between
// progress counts.
struct ScanRun {
    double seconds = 0;
    double longestGap = 0;
    std::int64_t count = 0;
};

ScanRun RunScan(const session::DataFileState& file, const std::function<search::ScanEnd(const search::ScanHooks&)>& scan) {
    ScanRun run;
    auto last = Clock::now();
    const auto start = last;
    search::PlantListFeed feed(file, nullptr);
    search::ScanHooks hooks = feed.Hooks();
    hooks.lowMemory = [] { return false; };
    hooks.showCount = [&](std::int64_t count) {
        const auto now = Clock::now();
        run.longestGap = std::max(run.longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        run.count = count;
    };
    Check(scan(hooks) == search::ScanEnd::Complete, "scan");
    feed.Flush();
    const auto end = Clock::now();
    run.longestGap = std::max(run.longestGap, std::chrono::duration<double>(end - last).count());
    run.seconds = std::chrono::duration<double>(end - start).count();
    return run;
}

// A figure of /proc/self/status in MB: VmRSS (resident now) or VmHWM (the peak since the
// process began or since ResetPeakResident).
double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024;
    }
    return 0;
}

double ResidentMb() { return StatusMb("VmRSS"); }

// Starts the peak (VmHWM) over from the resident memory of now.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The samples of one size: 0 read(), 1 layer scan, 2 open rebuilt, 3 open valid, 4 reading
// and sorting names, 5 Show All Names, 6 plant-name search, 7 notes search, 8 close.
using Rows = std::array<Samples, 9>;

struct MemoryRow {
    double afterOpen = 0, afterAllNames = 0, afterClose = 0, afterTrim = 0;
    double peakOpenToSearch = 0;  // the most resident from Open (valid index) to the plant-name search
};

void OneRound(const std::string& table, const std::string& prefix, std::uint64_t n, Rows* rows, MemoryRow* memory) {
    (*rows)[0].push_back(Seconds([&] { benchgen::ReadFileOnce(table); }));
    Check(store::table::USE(table, buffer.data(), buffer.size()) == 0, "USE");
    (*rows)[1].push_back(Seconds([] {
        std::int64_t sum = 0;
        for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF(); Check(store::table::SKIP(1) == 0, "SKIP")) {
            sum += static_cast<unsigned char>(store::table::FieldText(1)[0]);
        }
        benchmark::DoNotOptimize(sum);
    }));
    store::table::CloseDatabases();

    fs::remove(store::IndexPathFor(table));
    (*rows)[2].push_back(Seconds([&] { Open(table); }));
    store::table::CloseDatabases();
    ResetPeakResident();
    (*rows)[3].push_back(Seconds([&] { Open(table); }));
    memory->afterOpen = ResidentMb();

    // Show All Names without the Plant List: the names read and sorted, handed to nobody.
    (*rows)[4].push_back(Seconds([] {
        search::ScanHooks hooks;
        hooks.addNames = [](std::span<const std::string_view> names) { benchmark::DoNotOptimize(names.data()); };
        Check(search::AddAllNames(hooks) == search::ScanEnd::Complete, "walk");
    }));

    // The open data file as the program keeps it: the names and the Plant List window on them.
    session::DataFileState file;
    file.open.emplace();
    auto window = std::make_unique<views::TPlantListWindow>(store::DataKind::Landscape, file.open->names, nullptr);
    file.open->plantListWindow = window.get();
    const ScanRun all = RunScan(file, search::AddAllNames);
    (*rows)[5].push_back(all.seconds);
    Check(file.open->names.Count() > n * 9 / 10, "Show All Names lists the names");
    memory->afterAllNames = ResidentMb();
    views::ClearPlantList(file);

    const ScanRun byName = RunScan(file, [&](const search::ScanHooks& h) { return search::AddNamesWithPrefix(prefix, h); });
    (*rows)[6].push_back(byName.seconds);
    memory->peakOpenToSearch = StatusMb("VmHWM");
    views::ClearPlantList(file);
    const ScanRun byNotes = RunScan(file, [](const search::ScanHooks& h) {
        return search::AddNamesContaining(store::kNotesField, benchgen::kMarkerWord, h);
    });
    (*rows)[7].push_back(byNotes.seconds);
    views::ClearPlantList(file);  // as Show All Names does
    RunScan(file, search::AddAllNames);  // Close frees a full list

    HistoryBlock().Add(105, "Tree");
    (*rows)[8].push_back(Seconds([&] {
        Check(datafile::SaveChoiceLists(store::HistoryPathFor(table), HistoryBlock()) == 0, "SaveChoiceLists");
        Check(store::table::CloseDatabases() == 0, "CloseDatabases");
        window.reset();
        file.open.reset();
    }));
    memory->afterClose = ResidentMb();
    malloc_trim(0);
    memory->afterTrim = ResidentMb();
    std::printf("  round: %lld names by prefix (longest gap between counts %.4f s), %lld by notes (%.4f s)\n",
                static_cast<long long>(byName.count), byName.longestGap, static_cast<long long>(byNotes.count),
                byNotes.longestGap);
}

void RunSize(std::uint64_t n, const fs::path& dir) {
    std::printf("N = %llu\n", static_cast<unsigned long long>(n));
    const std::string table = (dir / "BENCH.DBF").string();
    benchgen::WritePlantTable(table, n);
    const std::string prefix = OnePercentPrefix(n);
    benchgen::ReadFileOnce(table);  // warm

    const double before = ResidentMb();
    Rows rows;
    MemoryRow memory;
    for (int round = 0; round < benchgen::Rounds(); ++round) OneRound(table, prefix, n, &rows, &memory);

    benchgen::PrintHeading();
    benchgen::PrintAlone("plain read() in 1 MiB blocks (warm)", rows[0]);
    benchgen::PrintPair("layer scan GoTop/SKIP + FieldText", rows[1], "read()", rows[0], "");
    benchgen::PrintPair("Open, index rebuilt", rows[2], "read()", rows[0], "");
    benchgen::PrintPair("Open, valid index", rows[3], "read()", rows[0], "");
    benchgen::PrintPair("Show All Names", rows[5], "read()", rows[0], "");
    benchgen::PrintPair("  of which reading and sorting names", rows[4], "read()", rows[0], "");
    benchgen::PrintPair(("Search plant name \"" + prefix + "\"").c_str(), rows[6], "read()", rows[0], "");
    benchgen::PrintPair("Search notes (1% match)", rows[7], "read()", rows[0], "");
    benchgen::PrintPair("Close (lists, tables, name list)", rows[8], "read()", rows[0], "");
    std::printf("  resident MB: before %.1f, open %.1f, all names listed %.1f, closed %.1f, after malloc_trim %.1f\n",
                before, memory.afterOpen, memory.afterAllNames, memory.afterClose, memory.afterTrim);
    std::printf("  peak resident MB from Open (valid index) to the plant-name search: %.1f (target at 10^6 <= 200)\n",
                memory.peakOpenToSearch);
    fs::remove(table);
    fs::remove(store::IndexPathFor(table));
    fs::remove(store::HistoryPathFor(table));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::uint64_t> sizes = benchgen::SizesFromArguments(argc, argv);
    const testing_support::TempDir scratch;
    store::table::SetErrorHalt(false);
    InitSafetyPool();  // the Plant List asks for low memory before each name
    for (std::uint64_t n : sizes) RunSize(n, scratch.Dir());
    return 0;
}
