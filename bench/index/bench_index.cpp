// The name index on tables of 10^5 and 10^6 plant records, each figure min/median/max of
// paired rounds (bench_support.h), against peers set up on equal terms:
//   - Index_On against GNU sort (LC_ALL=C) of the same 56-byte keys;
//   - FIND and Append against SQLite on a table of the same names with an index, configured
//     as our index works (see SqlitePeer): no per-statement file lock, the same 128 MiB
//     cache, prepared statements, one fdatasync per commit on both sides. FIND loads the
//     record it finds, so it is held against two SQLite lookups: one that reads only the
//     index (the row id) and one that fetches the row (its rows are as long as our records).
//     Append runs with write-through off, as a batch of appends does: the index holds its
//     node writes in memory and writes them out at the commit, inside the timed round;
//   - the walk in name order (a reported figure) and the record-order scan against a warm
//     read() of the same file in 1 MiB blocks, with the floor any walk in name order pays
//     here: the same records copied in that order out of memory.
// Targets: Index_On <= sort; FIND and Append <= SQLite.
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
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLookups = 100000;
constexpr int kWrites = 10000;

using benchgen::Check;
using benchgen::Samples;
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

// SQLite set up as our index works: one process holds the file (locking_mode EXCLUSIVE, so
// no file lock is taken and released per statement), a 128 MiB page cache as our node
// cache, prepared statements, and a commit that costs one fdatasync like our FlushDbf
// (WAL with synchronous FULL syncs the log once per commit; no checkpoint runs meanwhile).
struct SqlitePeer {
    Sqlite lite;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* lookup = nullptr;
    sqlite3_stmt* fetch = nullptr;
    sqlite3_stmt* scan = nullptr;

    SqlitePeer(const std::string& path, const std::vector<std::string>& names) {
        Check(sqlite3_open(path.c_str(), &lite.db) == SQLITE_OK, "sqlite3_open");
        lite.Exec("PRAGMA locking_mode=EXCLUSIVE");
        lite.Exec("PRAGMA journal_mode=WAL");
        lite.Exec("PRAGMA synchronous=FULL");
        lite.Exec("PRAGMA cache_size=-131072");
        lite.Exec("CREATE TABLE plants(name TEXT, rest TEXT)");
        insert = lite.Prepare("INSERT INTO plants(name, rest) VALUES(?, ?)");
        // The loaded rows are as long as our records: the name, then the other fields' width.
        const std::string rest(store::kPlantRecordLength - 1 - store::kPlantNameWidth, 'r');
        lite.Exec("BEGIN");
        for (const std::string& name : names) Insert(name, rest);
        lite.Exec("COMMIT");
    }
    ~SqlitePeer() {
        sqlite3_finalize(insert);
        sqlite3_finalize(lookup);
        sqlite3_finalize(fetch);
        sqlite3_finalize(scan);
    }
    void CreateIndex() {
        // From here no checkpoint runs, and the log's header is written (and synced) by
        // the index's commit, so each measured commit syncs the log exactly once.
        lite.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        lite.Exec("PRAGMA wal_autocheckpoint=0");
        lite.Exec("CREATE INDEX plants_name ON plants(name)");
        lookup = lite.Prepare("SELECT rowid FROM plants WHERE name = ?");
        fetch = lite.Prepare("SELECT name, rest FROM plants WHERE name = ?");
        scan = lite.Prepare("SELECT name FROM plants ORDER BY name");
    }
    void Insert(const std::string& name, const std::string& rest = {}) {
        const std::string upper = platform::UpCaseText(name);
        sqlite3_bind_text(insert, 1, upper.c_str(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, rest.c_str(), static_cast<int>(rest.size()), SQLITE_STATIC);
        Check(sqlite3_step(insert) == SQLITE_DONE, "INSERT");
        sqlite3_reset(insert);
    }
    void Lookups(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            sqlite3_bind_text(lookup, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            Check(sqlite3_step(lookup) == SQLITE_ROW, "SELECT");
            sqlite3_reset(lookup);
        }
    }
    // The row of each key, its columns read as a caller would take them.
    void Fetches(const std::vector<std::string>& keys) {
        std::size_t bytes = 0;
        for (const std::string& key : keys) {
            sqlite3_bind_text(fetch, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            Check(sqlite3_step(fetch) == SQLITE_ROW, "SELECT row");
            for (int column = 0; column < 2; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(fetch, column));
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(fetch, column));
            }
            sqlite3_reset(fetch);
        }
        Check(bytes > 0, "fetched rows");
    }
    void OrderedScan() {
        std::int64_t rows = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) ++rows;
        sqlite3_reset(scan);
        Check(rows > 0, "ordered scan");
    }
};

// GoTop/SKIP over the whole table in its current order.
void WalkTable() {
    std::int64_t sum = 0;
    for (Check(store::table::GoTop() == 0, "GoTop"); !store::table::dEOF(); Check(store::table::SKIP(1) == 0, "SKIP")) {
        sum += store::table::RecNo();
    }
    benchmark::DoNotOptimize(sum);
}

void RunSize(int n, const fs::path& dir) {
    std::printf("N = %d\n", n);
    benchgen::PrintHeading();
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
    benchgen::ReadFileOnce(table);  // warm

    const std::vector<Samples> physical = benchgen::Paired({[&] { benchgen::ReadFileOnce(table); }, WalkTable});

    const std::string ind = (dir / "BENCH.IND").string();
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
    const std::vector<Samples> build = benchgen::Paired({
        [&] { Check(store::index::Index_On(store::index::PlantKeyMaker(), ind) == 0, "Index_On"); },
        [&] { Check(std::system(sortCommand.c_str()) == 0, "sort"); },
    });

    const std::string dbPath = (dir / "bench.sqlite").string();
    SqlitePeer lite(dbPath, names);
    const double liteIndex = Seconds([&] { lite.CreateIndex(); });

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
    const auto findAll = [&missed](const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            (void)store::index::FIND(key);
            missed += !store::index::Found();
        }
    };
    const std::vector<Samples> find = benchgen::Paired({
        [&] { findAll(lookups); },
        [&] { lite.Lookups(lookups); },
        [&] { findAll(prefixes); },
        [&] { lite.Fetches(lookups); },
    });
    Check(missed == 0, "FIND of existing names");
    const std::vector<Samples> walk = benchgen::Paired({
        [&] { benchgen::ReadFileOnce(table); },
        WalkTable,
        [&] { lite.OrderedScan(); },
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

    // 10^4 new names per round on both sides, the same names, each side committing once.
    std::uint64_t nextName = static_cast<std::uint64_t>(n);
    std::uint64_t liteName = nextName;
    const std::vector<Samples> append = benchgen::Paired({
        [&] {
            for (int i = 0; i < kWrites; ++i) {
                Check(store::table::ClearRecord() == 0, "ClearRecord");
                store::table::CurrentRecord().SetFieldText(1, benchgen::PlantName(nextName++));
                Check(store::table::Append() == 0, "Append");
            }
            Check(store::table::FlushDbf() == 0, "FlushDbf");
        },
        [&] {
            lite.lite.Exec("BEGIN");
            for (int i = 0; i < kWrites; ++i) lite.Insert(benchgen::PlantName(liteName++));
            lite.lite.Exec("COMMIT");
        },
    });
    const double replace = Seconds([&] {
        for (int i = 0; i < kWrites; ++i) {
            const auto record = 1 + static_cast<store::table::RecordNumber>(random() % static_cast<unsigned>(n));
            Check(store::table::GO(record) == 0, "GO");
            store::table::CurrentRecord().SetFieldText(1, benchgen::PlantName(nextName++));
            Check(store::table::Replace() == 0, "Replace");
        }
    });
    open += Seconds([] { Check(store::table::USE("", nullptr, 0) == 0, "close"); });

    benchgen::PrintPair("Index_On", build[0], "GNU sort", build[1], "<= 1");
    benchgen::PrintPair("10^5 FIND, existing names", find[0], "SQLite lookups", find[1], "<= 1");
    benchgen::PrintPair("10^5 FIND, existing names", find[0], "SQLite row fetch", find[3], "<= 1");
    benchgen::PrintPair("10^4 Append, random names, 1 commit", append[0], "SQLite inserts", append[1], "<= 1");
    benchgen::PrintPair("scan GoTop/SKIP in record order", physical[1], "read()", physical[0], "");
    benchgen::PrintPair("walk GoTop/SKIP in name order", walk[1], "read()", walk[0], "(reported)");
    benchgen::PrintPair("SQLite ordered scan of the names", walk[2], "read()", walk[0], "");
    std::printf("  %-36s %7.3f s\n", "  of the walk, the index (NextKey)", keyWalk);
    std::printf("  %-36s %7.3f s\n", "  floor: records copied from memory", copyFloor);
    benchgen::PrintAlone("10^5 FIND, random prefixes", find[2]);
    std::printf("  %-36s %7.3f s\n", "10^4 Replace changing the name", replace);
    std::printf("  %-36s %7.3f s\n", "SET_INDEX_TO and close", open);
    std::printf("  %-36s %7.3f s\n", "SQLite CREATE INDEX", liteIndex);
    fs::remove(table);
    fs::remove(ind);
    fs::remove(dbPath);
    fs::remove(dbPath + "-wal");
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
