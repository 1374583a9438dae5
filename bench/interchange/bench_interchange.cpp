// Export and import on generated landscape tables of N records (default 10^5).
//   Import of N records into a table of N records with its index: from a comma-delimited
//   file in ascending name order and in random order, and from a .DBF table, each against
//   a lower bound of any import of that file: one warm read() of the source, then the bytes
//   the import adds to the table and the whole index it leaves, each written once to a new
//   file (write() and fdatasync()). Target <= 3.
//   Export of N listed names to each format against one write of the same bytes, prebuilt,
//   to a new file (one write() and one fdatasync(), as the export commits its file).
//   Target <= 3.
// Each figure is min/median/max over BENCH_ROUNDS paired rounds (default 3); every round
// starts from a fresh copy of the table and its index, made outside the timing. The table
// layer's write-through is on, as the program runs it.
// Usage: bench_interchange [N]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "interchange/export_records.h"
#include "interchange/import_records.h"
#include "platform/codepage.h"
#include "store/bulk_append.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using benchgen::Check;
using benchgen::PrintPair;
using benchgen::Samples;
using store::table::TableCode;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

// The 30 field texts of generated record i.
std::vector<std::string> FieldTexts(std::uint64_t i) {
    std::array<std::uint8_t, store::kPlantBufferSize> scratch{};
    const store::table::TableLayout& layout = store::PlantLayout(store::DataKind::Landscape);
    store::table::RecordView record(layout, scratch);
    benchgen::FillPlantRecord(i, record);
    std::vector<std::string> texts;
    for (int n = 1; n <= store::kPlantFieldCount; ++n) texts.push_back(record.FieldText(n));
    return texts;
}

// The lines of records first..first+n-1, sorted by name or shuffled.
std::vector<std::string> CsvLines(std::uint64_t first, std::uint64_t n, bool sorted) {
    std::vector<std::string> lines;
    for (std::uint64_t i = first; i < first + n; ++i) lines.push_back(interchange::DelimitedLine(FieldTexts(i), ','));
    if (sorted) {
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return platform::UpCaseText(a) < platform::UpCaseText(b);
        });
    } else {
        std::shuffle(lines.begin(), lines.end(), std::mt19937_64(42));
    }
    return lines;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    Check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fdatasync(fd) == 0 && ::close(fd) == 0,
          "plain write");
}

struct Base {
    std::string table;  // with its index beside it
    std::string work;  // the copy each round imports into
};

// A fresh copy of the base table and its index, opened with the index (outside the timing).
void OpenFreshCopy(const Base& base) {
    Check(store::table::CloseDatabases() == 0, "close");
    fs::copy_file(base.table, base.work, fs::copy_options::overwrite_existing);
    fs::copy_file(store::IndexPathFor(base.table), store::IndexPathFor(base.work),
                  fs::copy_options::overwrite_existing);
    Check(store::OpenTableAndIndex(base.work, buffer, {}).code == 0, "OpenTableAndIndex");
}

// What any import of a source must do at least: read it, write the records it adds and
// write the index (each written file new, as the import's are).
struct ImportFloor {
    std::string source;
    std::string bytes;  // as many bytes as the import adds to the table
    std::string index;  // as many as the index the import leaves
};

double FloorOnce(const ImportFloor& floor, const fs::path& dir) {
    const std::string added = (dir / "ADDED.OUT").string(), index = (dir / "INDEX.OUT").string();
    fs::remove(added);  // untimed: the floor writes new files
    fs::remove(index);
    return benchgen::Seconds([&] {
        benchgen::ReadFileOnce(floor.source);
        WriteBytes(added, floor.bytes);
        WriteBytes(index, floor.index);
    });
}

double Timed(const Base& base, const std::function<TableCode()>& import) {
    OpenFreshCopy(base);
    return benchgen::Seconds([&] { Check(store::AppendWithIndexBuiltOnce(import) == 0, "import"); });
}

void ImportRows(const Base& base, const fs::path& dir, std::uint64_t n) {
    const std::string sortedCsv = (dir / "SORTED.CSV").string();
    const std::string randomCsv = (dir / "RANDOM.CSV").string();
    const std::string sourceDbf = (dir / "SOURCE.DBF").string();
    std::string bytes;
    for (const std::string& line : CsvLines(n, n, true)) bytes += line;
    WriteBytes(sortedCsv, bytes);
    bytes.clear();
    for (const std::string& line : CsvLines(n, n, false)) bytes += line;
    WriteBytes(randomCsv, bytes);
    benchgen::WritePlantTable(sourceDbf, n, n);

    const auto importCsv = [](const std::string& path) {
        return [path] { return interchange::ImportDelimited(path, ',', {}); };
    };
    const std::function<TableCode()> imports[] = {importCsv(sortedCsv), importCsv(randomCsv),
                                                  [&] { return interchange::ImportTable(sourceDbf); }};
    const std::string sources[] = {sortedCsv, randomCsv, sourceDbf};
    // One import untimed: the sizes the floors write. Every import adds the same records.
    Timed(base, imports[0]);
    Check(store::table::CloseDatabases() == 0, "close");
    const auto added = static_cast<std::size_t>(fs::file_size(base.work) - fs::file_size(base.table));
    const auto index = static_cast<std::size_t>(fs::file_size(store::IndexPathFor(base.work)));
    std::vector<ImportFloor> floors;
    for (const std::string& source : sources) {
        floors.push_back({source, std::string(added, 'r'), std::string(index, 'i')});
        benchgen::ReadFileOnce(source);  // warm, as the import finds it after the floor's read
    }
    std::vector<std::function<double()>> works;
    for (std::size_t k = 0; k < floors.size(); ++k) {
        works.push_back([&, k] { return FloorOnce(floors[k], dir); });
        works.push_back([&, k] { return Timed(base, imports[k]); });
    }
    const std::vector<Samples> s = benchgen::PairedTimings(works);
    const char* names[] = {"import CSV, ascending names", "import CSV, random order", "import DBF"};
    for (std::size_t k = 0; k < floors.size(); ++k) PrintPair(names[k], s[2 * k + 1], "read+writes", s[2 * k], "<= 3");
    Check(store::table::CloseDatabases() == 0, "close");
}

// The exported file's bytes, prebuilt, written once to a new file.
double PlainWrite(const std::string& bytes, const std::string& plain) {
    fs::remove(plain);  // untimed: the reference writes a new file, as the export does
    return benchgen::Seconds([&] { WriteBytes(plain, bytes); });
}

std::string FileBytes(const std::string& path) {
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    Check(fd >= 0 && ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::close(fd) == 0,
          "read the exported file");
    return bytes;
}

void ExportRows(const Base& base, const fs::path& dir, std::uint64_t n) {
    OpenFreshCopy(base);
    TStringCollection names;
    for (std::uint64_t i = 0; i < n; ++i) names.Insert(benchgen::PlantName(i));
    struct Target {
        const char* what;
        interchange::FileFormat format;
        std::string path;
    };
    std::vector<Target> targets = {{"export TXT", interchange::FileFormat::Tab, (dir / "OUT.TXT").string()},
                                   {"export CSV", interchange::FileFormat::Comma, (dir / "OUT.CSV").string()},
                                   {"export DBF", interchange::FileFormat::Dbf, (dir / "OUT.DBF").string()}};
    const std::string plain = (dir / "PLAIN.OUT").string();
    for (const Target& t : targets) {
        const auto exportOnce = [&] {
            fs::remove(t.path);
            return benchgen::Seconds([&] {
                const TableCode rc = t.format == interchange::FileFormat::Dbf
                                         ? interchange::ExportTable(names, t.path, buffer, {})
                                         : interchange::ExportDelimited(names, t.path, t.format, {});
                Check(rc == 0, t.what);
            });
        };
        exportOnce();  // the bytes the reference writes
        const std::string bytes = FileBytes(t.path);
        const std::vector<Samples> s = benchgen::PairedTimings({
            [&] { return PlainWrite(bytes, plain); },
            exportOnce,
        });
        PrintPair(t.what, s[1], "write of bytes", s[0], "<= 3");
    }
    Check(store::table::CloseDatabases() == 0, "close");
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    const testing_support::TempDir scratch;
    const fs::path dir = scratch.Dir();
    store::table::SetErrorHalt(false);
    store::table::SetWriteThrough(true);  // as the program runs: every record a command writes is committed
    benchgen::PrintHeading();
    std::printf("N = %llu (the table holds N records; N are imported, N listed names exported)\n",
                static_cast<unsigned long long>(n));
    const Base base{(dir / "BASE.DBF").string(), (dir / "WORK.DBF").string()};
    benchgen::WritePlantTable(base.table, n, 0);
    Check(store::OpenTableAndIndex(base.table, buffer, {}).code == 0, "index the base table");
    ImportRows(base, dir, n);
    ExportRows(base, dir, n);
    return 0;
}
