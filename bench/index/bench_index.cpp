// The name index on tables of 10^5 and 10^6 plant records, side by side with GNU sort of
// the same 56-byte keys (LC_ALL=C) and SQLite on a table of the same names with an index.
// Prints each figure and the ratios the index must meet:
//   Index_On <= sort;  FIND and Append <= 2x SQLite lookup and insert (one transaction);
//   the walk in name order <= 3x reading the table once. Beside the walk it prints the floor
//   any walk in name order pays here: the same records copied in that order out of memory.
// Usage: bench_index [N ...]   (default 100000 1000000)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "platform/codepage.h"
#include "store/index/index_commands.h"
#include "store/index/index_file_open.h"
#include "store/index/index_tree.h"
#include "store/index/plant_key.h"
#include "store/record_schema.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLookups = 100000;
constexpr int kWrites = 10000;

using benchgen::Check;
using benchgen::Seconds;

struct Sqlite {
    sqlite3* db = nullptr;
    ~Sqlite() { sqlite3_close(db); }
    void Exec(const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        return statement;
    }
};

void Row(const char* what, double ours, double peer, const char* peerName, double target) {
    std::printf("  %-34s %9.3f s   %-22s %9.3f s   ratio %5.2f (target <= %.0f)\n", what, ours, peerName, peer,
                ours / peer, target);
}

// The index file opened on its own (with its open check), for walks without the table.
store::index::IndexTree OpenTree(const std::string& table, const std::string& ind, int n) {
    store::index::OpenedIndexFile opened;
    Check(store::index::OpenIndexFile(ind, n, table, &opened).ok(), "OpenIndexFile");
    return store::index::IndexTree(std::move(opened), ind, "bench");
}

// Hands each record number to visit in name order (NextKey alone, no record reads).
template <typename Visit>
void WalkTree(store::index::IndexTree& tree, Visit visit) {
    std::int32_t record = 0;
    for (Check(tree.First(&record).ok(), "First"); !tree.Eof(); Check(tree.Next(&record).ok(), "Next")) visit(record);
}

// The least any walk in name order must pay on this machine: the records of the table
// copied one by one in name order out of memory (a read-only map of the whole file, its pages
// loaded beforehand), with no index work and no system call per record.
double CopyInNameOrder(const std::string& table, const std::string& ind, int n) {
    std::vector<std::int32_t> order;
    store::index::IndexTree tree = OpenTree(table, ind, n);
    WalkTree(tree, [&](std::int32_t record) { order.push_back(record); });
    const int fd = ::open(table.c_str(), O_RDONLY);
    Check(fd >= 0, "open table");
    const std::size_t size = static_cast<std::size_t>(fs::file_size(table));
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    ::close(fd);
    Check(map != MAP_FAILED, "mmap table");
    const auto* bytes = static_cast<const std::uint8_t*>(map);
    const std::size_t headerLength = bytes[8] | (bytes[9] << 8);
    const std::size_t recordLength = bytes[10] | (bytes[11] << 8);
    std::vector<std::uint8_t> record(recordLength);
    const double seconds = Seconds([&] {
        std::int64_t sum = 0;
        for (std::int32_t rec : order) {
            std::memcpy(record.data(), bytes + headerLength + static_cast<std::size_t>(rec - 1) * recordLength, recordLength);
            sum += record[1];
        }
        benchmark::DoNotOptimize(sum);
    });
    ::munmap(map, size);
    return seconds;
}

void RunSize(int n, const fs::path& dir) {
    std::printf("N = %d\n", n);
    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = benchgen::PlantName(i);
    std::mt19937 random(11);

    // The table: the plant name field and the rest of a plant record's width.
    const std::string table = (dir / "BENCH.DBF").string();
    const std::vector<store::table::FieldDef> fields = {{"PLANTNAME", 'C', store::kPlantNameWidth, 0},
                                                        {"REST1", 'C', 254, 0},
                                                        {"REST2", 'C', 254, 0},
                                                        {"REST3", 'C', 196, 0}};
    std::vector<std::uint8_t> buffer(store::table::BuildLayout(fields).bufferSize);
    Check(store::table::CreateDbf(table, fields) == 0, "CreateDbf");
    Check(store::table::USE(table, buffer.data(), buffer.size()) == 0, "USE");
    for (const std::string& name : names) {
        Check(store::table::ClearRecord() == 0, "ClearRecord");
        store::table::CurrentRecord().SetFieldText(1, name);
        Check(store::table::Append() == 0, "Append");
    }
    Check(store::table::FlushDbf() == 0, "FlushDbf");

    const double readOnce = Seconds([] {
        std::int64_t sum = 0;
        for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF();
             Check(store::table::SKIP(1) == 0, "SKIP")) {
            sum += store::table::RecNo();
        }
        benchmark::DoNotOptimize(sum);
    });

    const std::string ind = (dir / "BENCH.IND").string();
    const double build = Seconds([&] { Check(store::index::Index_On(store::index::PlantKeyMaker(), ind) == 0, "Index_On"); });

    const fs::path keys = dir / "keys.txt";
    {
        std::ofstream out(keys, std::ios::binary);
        for (int i = 0; i < n; ++i) {
            std::string name = names[static_cast<std::size_t>(i)];
            name.resize(store::kPlantNameWidth, ' ');
            out << store::index::PlantKey(name, i + 1) << '\n';
        }
    }
    const std::string sortCommand = "LC_ALL=C sort -o '" + (dir / "sorted.txt").string() + "' '" + keys.string() + "'";
    const double sort = Seconds([&] { Check(std::system(sortCommand.c_str()) == 0, "sort"); });

    double open = Seconds([&] {
        Check(store::index::SET_INDEX_TO(store::index::PlantKeyMaker(), ind + " NOCACHE", 1) == 0, "SET_INDEX_TO");
    });
    std::vector<std::string> lookups(kLookups);
    std::vector<std::string> prefixes(kLookups);
    for (int i = 0; i < kLookups; ++i) {
        const std::string& name = names[random() % names.size()];
        lookups[static_cast<std::size_t>(i)] = platform::UpCaseText(name);
        prefixes[static_cast<std::size_t>(i)] = platform::UpCaseText(name.substr(0, 3 + random() % 6));
    }
    // A FIND that fails finds nothing, so the check of the misses below catches it.
    int missed = 0;
    const double find = Seconds([&] {
        for (const std::string& key : lookups) {
            (void)store::index::FIND(key);
            missed += !store::index::Found();
        }
    });
    const double findPrefix = Seconds([&] {
        for (const std::string& key : prefixes) {
            (void)store::index::FIND(key);
            missed += !store::index::Found();
        }
    });
    Check(missed == 0, "FIND of existing names");
    const double walk = Seconds([] {
        std::int64_t sum = 0;
        for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF();
             Check(store::table::SKIP(1) == 0, "SKIP")) {
            sum += store::table::RecNo();
        }
        benchmark::DoNotOptimize(sum);
    });
    // The same walk without the table's record reads: NextKey alone.
    double keyWalk = 0;
    {
        store::index::IndexTree tree = OpenTree(table, ind, n);
        keyWalk = Seconds([&] {
            std::int64_t sum = 0;
            WalkTree(tree, [&](std::int32_t record) { sum += record; });
            benchmark::DoNotOptimize(sum);
        });
    }
    const double copyFloor = CopyInNameOrder(table, ind, n);
    std::uint64_t nextName = static_cast<std::uint64_t>(n);  // names the table does not have yet
    const double append = Seconds([&] {
        for (int i = 0; i < kWrites; ++i) {
            Check(store::table::ClearRecord() == 0, "ClearRecord");
            store::table::CurrentRecord().SetFieldText(1, benchgen::PlantName(nextName++));
            Check(store::table::Append() == 0, "Append");
        }
    });
    const double replace = Seconds([&] {
        for (int i = 0; i < kWrites; ++i) {
            Check(store::table::GO(1 + static_cast<store::table::RecordNumber>(random() % static_cast<unsigned>(n))) == 0, "GO");
            store::table::CurrentRecord().SetFieldText(1, benchgen::PlantName(nextName++));
            Check(store::table::Replace() == 0, "Replace");
        }
    });
    open += Seconds([] { Check(store::table::USE("", nullptr, 0) == 0, "close"); });

    Sqlite lite;
    const std::string dbPath = (dir / "bench.sqlite").string();
    Check(sqlite3_open(dbPath.c_str(), &lite.db) == SQLITE_OK, "sqlite3_open");
    lite.Exec("CREATE TABLE plants(name TEXT, rest TEXT)");
    lite.Exec("BEGIN");
    sqlite3_stmt* insert = lite.Prepare("INSERT INTO plants(name, rest) VALUES(?, '')");
    auto insertName = [&](const std::string& name) {
        const std::string upper = platform::UpCaseText(name);
        sqlite3_bind_text(insert, 1, upper.c_str(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
        Check(sqlite3_step(insert) == SQLITE_DONE, "INSERT");
        sqlite3_reset(insert);
    };
    for (const std::string& name : names) insertName(name);
    lite.Exec("COMMIT");
    const double liteIndex = Seconds([&] { lite.Exec("CREATE INDEX plants_name ON plants(name)"); });
    sqlite3_stmt* lookup = lite.Prepare("SELECT rowid FROM plants WHERE name = ?");
    const double liteLookup = Seconds([&] {
        for (const std::string& key : lookups) {
            sqlite3_bind_text(lookup, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            Check(sqlite3_step(lookup) == SQLITE_ROW, "SELECT");
            sqlite3_reset(lookup);
        }
    });
    sqlite3_stmt* scan = lite.Prepare("SELECT name FROM plants ORDER BY name");
    const double liteScan = Seconds([&] {
        std::int64_t rows = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) ++rows;
        benchmark::DoNotOptimize(rows);
    });
    std::uint64_t liteName = static_cast<std::uint64_t>(n);  // the same names as the Appends
    const double liteInsert = Seconds([&] {
        lite.Exec("BEGIN");
        for (int i = 0; i < kWrites; ++i) insertName(benchgen::PlantName(liteName++));
        lite.Exec("COMMIT");
    });
    sqlite3_finalize(insert);
    sqlite3_finalize(lookup);
    sqlite3_finalize(scan);

    Row("Index_On", build, sort, "GNU sort", 1);
    Row("10^5 FIND, existing names", find, liteLookup, "SQLite point lookups", 2);
    Row("10^4 Append, random names", append, liteInsert, "SQLite inserts (1 tx)", 2);
    Row("walk GoTop/SKIP in name order", walk, readOnce, "reading the table once", 3);
    std::printf("  %-34s %9.3f s\n", "  of which the index (NextKey)", keyWalk);
    Row("  floor: records copied from memory", copyFloor, readOnce, "reading the table once", 3);
    std::printf("  %-34s %9.3f s\n", "10^5 FIND, random prefixes", findPrefix);
    std::printf("  %-34s %9.3f s\n", "10^4 Replace changing the name", replace);
    std::printf("  %-34s %9.3f s\n", "SET_INDEX_TO and close", open);
    std::printf("  %-34s %9.3f s   %-22s %9.3f s\n", "SQLite CREATE INDEX", liteIndex, "SQLite ordered scan", liteScan);
    fs::remove(table);
    fs::remove(ind);
    fs::remove(dbPath);
    fs::remove(keys);
    fs::remove(dir / "sorted.txt");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    const testing_support::TempDir scratch;
    store::table::SetErrorHalt(false);
    for (int n : sizes) RunSize(n, scratch.Dir());
    return 0;
}
