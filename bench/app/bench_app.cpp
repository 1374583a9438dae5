// The data file commands on generated landscape data files of 10^5 and 10^6 records,
// headless: Open with and without a valid index, Show All Names into the Plant List
// window, a plant-name search matching about 1% of the names, a notes search (1% of the
// records match), and Close (history file, tables, the list of every name). Each figure
// is printed with the time to read the table once (GoTop/SKIP in physical order) and the
// ratio; the target at 10^6 is a ratio of at most 5. The files are written fresh, so the
// reads come from the page cache. For the two searches the longest
// gap between progress counts is printed too (the screen repaints at most every 50 ms
// within a gap; the target is a count at least every 100 ms).
// Usage: bench_app [N ...]   (default 100000 1000000)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "datafile/choice_lists_file.h"
#include "framework/history_block.h"
#include "framework/memory.h"
#include "framework/string_collection.h"
#include "platform/codepage.h"
#include "search/name_scan.h"
#include "session/commands.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"
#include "views/plant_list_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

using benchgen::Check;
using benchgen::Seconds;

void Row(const char* what, double seconds, double readOnce, bool targeted) {
    std::printf("  %-36s %8.3f s   read once %7.3f s   ratio %5.2f%s\n", what, seconds, readOnce,
                seconds / readOnce, targeted ? " (target <= 5)" : "");
}

void ClearList(views::TPlantListWindow& window) {
    message(&window, evBroadcast, session::cmListClear, nullptr);
}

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

ScanRun RunScan(views::TPlantListWindow& window, const std::function<search::ScanEnd(const search::ScanHooks&)>& scan) {
    ScanRun run;
    auto last = Clock::now();
    const auto start = last;
    search::ScanHooks hooks;
    hooks.lowMemory = [] { return false; };
    hooks.addName = [&window](const std::string& name) {
        message(&window, evBroadcast, session::cmListAddName, const_cast<std::string*>(&name));
    };
    hooks.showCount = [&](std::int64_t count) {
        const auto now = Clock::now();
        run.longestGap = std::max(run.longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        run.count = count;
    };
    Check(scan(hooks) == search::ScanEnd::Complete, "scan");
    const auto end = Clock::now();
    run.longestGap = std::max(run.longestGap, std::chrono::duration<double>(end - last).count());
    run.seconds = std::chrono::duration<double>(end - start).count();
    return run;
}

void RunSize(std::uint64_t n, const fs::path& dir) {
    std::printf("N = %llu\n", static_cast<unsigned long long>(n));
    const std::string table = (dir / "BENCH.DBF").string();
    Check(store::CreateDataTable(table, store::DataKind::Landscape) == 0, "CreateDataTable");
    Check(store::table::USE(table, buffer.data(), buffer.size()) == 0, "USE");
    for (std::uint64_t i = 0; i < n; ++i) {
        benchgen::FillPlantRecord(i, store::table::CurrentRecord());
        Check(store::table::Append() == 0, "Append");
    }
    Check(store::table::CloseDatabases() == 0, "close");
    const std::string prefix = OnePercentPrefix(n);

    // Reading the table once: every record in physical order, no index.
    Check(store::table::USE(table, buffer.data(), buffer.size()) == 0, "USE");
    const double readOnce = Seconds([] {
        std::int64_t sum = 0;
        for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF(); Check(store::table::SKIP(1) == 0, "SKIP")) {
            sum += static_cast<unsigned char>(store::table::FieldText(1)[0]);
        }
        benchmark::DoNotOptimize(sum);
    });
    store::table::CloseDatabases();

    fs::remove(store::IndexPathFor(table));
    const double openRebuild = Seconds([&] { Open(table); });
    store::table::CloseDatabases();
    const double openIndexed = Seconds([&] { Open(table); });

    // Show All Names without the Plant List: the names read and sorted, handed to nobody.
    const double walk = Seconds([] {
        search::ScanHooks hooks;
        hooks.addName = [](const std::string& name) { benchmark::DoNotOptimize(name.data()); };
        Check(search::AddAllNames(hooks) == search::ScanEnd::Complete, "walk");
    });

    std::optional<TStringCollection> names(std::in_place);
    auto window = std::make_unique<views::TPlantListWindow>(store::DataKind::Landscape, *names, nullptr);
    const ScanRun all = RunScan(*window, search::AddAllNames);
    Check(names->Count() > n * 9 / 10, "Show All Names lists the names");
    ClearList(*window);

    const ScanRun byName = RunScan(*window, [&](const search::ScanHooks& h) { return search::AddNamesWithPrefix(prefix, h); });
    ClearList(*window);
    const ScanRun byNotes = RunScan(*window, [](const search::ScanHooks& h) {
        return search::AddNamesContaining(store::kNotesField, benchgen::kMarkerWord, h);
    });
    RunScan(*window, search::AddAllNames);  // Close frees a full list

    HistoryBlock().Add(105, "Tree");
    const double close = Seconds([&] {
        Check(datafile::SaveChoiceLists(store::HistoryPathFor(table), HistoryBlock()) == 0, "SaveChoiceLists");
        Check(store::table::CloseDatabases() == 0, "CloseDatabases");
        window.reset();
        names.reset();
    });

    Row("Open, index rebuilt", openRebuild, readOnce, true);
    Row("Open, valid index", openIndexed, readOnce, true);
    Row("Show All Names", all.seconds, readOnce, true);
    Row("  of which reading and sorting names", walk, readOnce, false);
    Row(("Search plant name \"" + prefix + "\"").c_str(), byName.seconds, readOnce, true);
    std::printf("  %-36s %8lld names, longest gap between counts %.4f s\n", "", static_cast<long long>(byName.count),
                byName.longestGap);
    Row("Search notes (1% match)", byNotes.seconds, readOnce, true);
    std::printf("  %-36s %8lld found, longest gap between counts %.4f s\n", "", static_cast<long long>(byNotes.count),
                byNotes.longestGap);
    Row("Close (lists, tables, name list)", close, readOnce, true);
    fs::remove(table);
    fs::remove(store::IndexPathFor(table));
    fs::remove(store::HistoryPathFor(table));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {100000, 1000000};
    const testing_support::TempDir scratch;
    store::table::SetErrorHalt(false);
    InitSafetyPool();  // the Plant List asks for low memory before each name
    for (std::uint64_t n : sizes) RunSize(n, scratch.Dir());
    return 0;
}
