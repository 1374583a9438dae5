// The search by characteristics, the list files and the Plant List's type-ahead on
// generated landscape tables of 10^5 and 10^6 records.
//   Characteristics with 1, 3 and 23 criteria (23 exclusions that every record passes, so
//   every criterion is tested on every record), with 3 comparisons by the scale mixed with
//   | alternatives, and with excluded comparisons on all 8 ordered fields that seven in
//   eight records pass (once more without the progress counts, whose clock reads cost as
//   much as the matching), against a warm read() of the table file in 1 MiB blocks and against the table
//   layer's own physical scan (every record peeked in physical order), paired per round.
//   The longest gap between progress counts is printed.
//   Load list of 10^4 names (each line through AddNamesEqualTo, as the command does)
//   against the same number of FINDs; Save list of 10^5 names (WriteListFile, as the command
//   calls it: written beside, committed, renamed into place) against writing the same bytes
//   with one write() and one fdatasync() to a new file, so both reach the disk.
//   Type-ahead over a list of 10^5 names: building the index, and one key (a search) as the
//   median over 1000 prefixes.
// Each figure is min/median/max over BENCH_ROUNDS paired rounds (default 3).
// Usage: bench_search [N ...]   (default 100000 1000000)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "framework/resource.h"
#include "framework/string_collection.h"
#include "platform/codepage.h"
#include "search/characteristics.h"
#include "search/list_file.h"
#include "search/name_scan.h"
#include "search/scales.h"
#include "session/kind_lists.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"
#include "views/type_ahead.h"

namespace {

namespace fs = std::filesystem;
using benchgen::Check;
using benchgen::Paired;
using benchgen::PrintAlone;
using benchgen::PrintPair;
using benchgen::Samples;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

// The criteria of a landscape file, read against the program's own kind list.
search::Criteria CriteriaOf(const std::vector<std::pair<int, std::string>>& texts) {
    static const search::CriteriaFields fields = [] {
        const std::optional<TResourceFile> resources = TResourceFile::Open(ORVA_RESOURCE_FILE);
        Check(resources.has_value(), "resource file");
        const std::optional<TStringList> kinds = resources->LoadStringList(session::kLandscapeKindList);
        Check(kinds.has_value(), "kind list");
        return search::CriteriaFieldsOf(store::DataKind::Landscape, *kinds);
    }();
    search::TCriteriaData data{};
    for (const auto& [k, text] : texts) data.criteria[k - 1].Set(text);
    const search::CriteriaReading reading = search::WorkingCriteria(data, fields);
    Check(reading.error.empty(), "criteria");
    return reading.criteria;
}

void LayerScan() {
    std::uint64_t sum = 0;
    const store::table::RecordNumber count = store::table::RecCount();
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        Check(raw != nullptr, "PeekRawRecord");
        sum += raw[1];
    }
    benchmark::DoNotOptimize(sum);
}

// The characteristics scan with nobody listening; the longest gap between counts, which
// reads the clock at each count (no counts at all without longestGap: the matching alone).
double Characteristics(const search::Criteria& criteria, double* longestGap) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    search::ScanHooks hooks;
    hooks.lowMemory = [] { return false; };
    hooks.addName = [](const std::string& name) { benchmark::DoNotOptimize(name.data()); };
    if (longestGap)
        hooks.showCount = [&](std::int64_t) {
            const auto now = Clock::now();
            *longestGap = std::max(*longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
        };
    return benchgen::Seconds([&] {
        Check(search::AddNamesWithCharacteristics(criteria, hooks) == search::ScanEnd::Complete, "characteristics");
    });
}

void CharacteristicsRows(const std::string& table) {
    const search::Criteria one = CriteriaOf({{1, "Medium"}});
    const search::Criteria three = CriteriaOf({{1, "Medium"}, {3, "Full"}, {23, "Fast"}});
    std::vector<std::pair<int, std::string>> all;
    for (int k = 1; k <= search::kCriterionCount; ++k) all.emplace_back(k, "-Q");
    const search::Criteria twentyThree = CriteriaOf(all);
    // The generated values include "Medium" and "Fast", which are on the scales of density,
    // texture and growth rate.
    const search::Criteria compared =
        CriteriaOf({{6, ">=Medium|Compact"}, {7, "Fine|<=Medium|Extra Coarse"}, {20, "Slow|>=Medium"}});
    // Excluded comparisons on every ordered field; only the fast-growing eighth of the
    // records meets one ("->Medium" on growth rate).
    const search::Criteria ordered = CriteriaOf({{3, "-<=Over"},
                                                 {4, "-<=Over"},
                                                 {6, "-<Medium|->Medium"},
                                                 {7, "-<Medium|->Medium"},
                                                 {15, "-<=#10"},
                                                 {18, "-<=Very Basic"},
                                                 {20, "-<Medium|->Medium"},
                                                 {21, "-<=Very High"}});
    benchgen::ReadFileOnce(table);  // warm
    double gap = 0;
    const std::vector<Samples> s = benchgen::PairedTimings({
        [&] { return benchgen::Seconds([&] { benchgen::ReadFileOnce(table); }); },
        [&] { return benchgen::Seconds(LayerScan); },
        [&] { return Characteristics(one, &gap); },
        [&] { return Characteristics(three, &gap); },
        [&] { return Characteristics(twentyThree, &gap); },
        [&] { return Characteristics(compared, &gap); },
        [&] { return Characteristics(ordered, &gap); },
        [&] { return Characteristics(ordered, nullptr); },
    });
    PrintPair("layer scan, physical order", s[1], "read()", s[0], "");
    PrintPair("characteristics, 1 criterion", s[2], "layer scan", s[1], "<= 3");
    PrintPair("characteristics, 3 criteria", s[3], "layer scan", s[1], "<= 3");
    PrintPair("characteristics, 23 criteria", s[4], "layer scan", s[1], "<= 3");
    PrintPair("characteristics, 23 criteria", s[4], "read()", s[0], "");
    PrintPair("characteristics, 3 compared with |", s[5], "layer scan", s[1], "<= 2");
    PrintPair("characteristics, 8 ordered excluded", s[6], "layer scan", s[1], "<= 3");
    PrintPair("  the same without counts", s[7], "layer scan", s[1], "");
    std::printf("  %-36s %.4f s (target <= 0.1)\n", "longest gap between progress counts", gap);
}

void LoadListRow(std::uint64_t n) {
    std::vector<std::string> lines;
    for (std::uint64_t i = 0; i < 10000; ++i) lines.push_back(benchgen::PlantName(i * (n / 10000)));
    search::ScanHooks hooks;
    hooks.lowMemory = [] { return false; };
    hooks.addName = [](const std::string& name) { benchmark::DoNotOptimize(name.data()); };
    const std::vector<Samples> s = Paired({
        [&] {
            for (const std::string& line : lines) Check(store::index::FIND(platform::UpCaseText(line)) == 0, "FIND");
        },
        [&] {
            for (const std::string& line : lines) {
                Check(search::AddNamesEqualTo(line, hooks) == search::ScanEnd::Complete, "AddNamesEqualTo");
            }
        },
    });
    PrintPair("Load list, 10^4 names", s[1], "10^4 FINDs", s[0], "<= 2");
}

void SaveListRow(const fs::path& dir) {
    TStringCollection names;
    for (std::uint64_t i = 0; i < 100000; ++i) names.Insert(benchgen::PlantName(i));
    const std::string ours = (dir / "OURS.LST").string();
    const std::string plain = (dir / "PLAIN.LST").string();
    const std::string bytes = search::ListFileBytes(names);
    // Both write a file that does not exist; the last round's goes first, untimed.
    const std::vector<Samples> s = benchgen::PairedTimings({
        [&] {
            fs::remove(plain);
            return benchgen::Seconds([&] {
                const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                Check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                          ::fdatasync(fd) == 0 && ::close(fd) == 0,
                      "plain write");
            });
        },
        [&] {
            fs::remove(ours);
            return benchgen::Seconds([&] { Check(search::WriteListFile(ours, names) == 0, "save list"); });
        },
    });
    PrintPair("Save list, 10^5 names", s[1], "write+fdatasync", s[0], "<= 3");
}

void TypeAheadRows() {
    TStringCollection names;
    for (std::uint64_t i = 0; i < 100000; ++i) names.Insert(benchgen::PlantName(i));
    views::NamePrefixIndex index;
    std::vector<std::string> prefixes;
    for (std::uint64_t i = 0; i < 1000; ++i) {
        const std::string name = benchgen::PlantName(i * 97);
        prefixes.push_back(name.substr(0, 1 + i % name.size()));
    }
    std::vector<double> perKeyMicroseconds;
    const std::vector<Samples> s = Paired({
        [&] { index.Build(names); },
        [&] {
            for (const std::string& prefix : prefixes) benchmark::DoNotOptimize(index.First(prefix));
        },
    });
    for (double total : s[1]) perKeyMicroseconds.push_back(1e6 * total / static_cast<double>(prefixes.size()));
    PrintAlone("type-ahead index build, 10^5 names", s[0]);
    const benchgen::Spread key = benchgen::SpreadOf(perKeyMicroseconds);
    std::printf("  %-36s %7.2f/%7.2f/%7.2f us  (target <= 1000 us)\n", "type-ahead key, 10^5 names", key.min,
                key.median, key.max);
}

void RunSize(std::uint64_t n, const fs::path& dir) {
    std::printf("N = %llu\n", static_cast<unsigned long long>(n));
    const std::string table = (dir / "BENCH.DBF").string();
    benchgen::WritePlantTable(table, n);
    Check(store::OpenTableAndIndex(table, buffer, {}).code == 0, "OpenTableAndIndex");
    CharacteristicsRows(table);
    LoadListRow(n);
    Check(store::table::CloseDatabases() == 0, "close");
    fs::remove(table);
    fs::remove(store::IndexPathFor(table));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::uint64_t> sizes = benchgen::SizesFromArguments(argc, argv);
    const testing_support::TempDir scratch;
    store::table::SetErrorHalt(false);
    benchgen::PrintHeading();
    for (std::uint64_t n : sizes) RunSize(n, scratch.Dir());
    std::printf("Lists\n");
    SaveListRow(scratch.Dir());
    TypeAheadRows();
    return 0;
}
