// The table layer at N synthetic plant records (default 10^5 and 10^6; give other N as
// arguments): create + Append N, a GoTop/SKIP scan, LOCATE "NOTES NOCASE CONTAINED" for a
// word in 1% of the records, and Pack with 10% deleted. The scan and the search also run
// through shapelib's DBF reader (DBFReadStringAttribute over all fields). Every figure is
// printed beside the physical limit, the same file read once with read() in 1 MiB blocks
// (written once with write() for the Append), and as a ratio to it.
#include <fcntl.h>
#include <shapefil.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/plant_generator.h"
#include "platform/codepage.h"
#include "store/record_schema.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Check(store::table::TableCode rc, const char* what) {
    if (rc == 0) return;
    std::fprintf(stderr, "%s failed: %u %s\n", what, static_cast<unsigned>(rc), store::table::ErrorMessage().c_str());
    std::exit(1);
}

double ReadOnce(const std::string& path) {
    std::vector<char> block(1 << 20);
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    return Seconds(start);
}

double WriteOnce(const std::string& path, std::size_t bytes) {
    std::vector<char> block(1 << 20, ' ');
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; done < bytes; done += block.size()) {
        if (::write(fd, block.data(), std::min(block.size(), bytes - done)) < 0) std::exit(1);
    }
    ::fdatasync(fd);
    ::close(fd);
    return Seconds(start);
}

struct ShapelibResult {
    double seconds;
    long matches;
};

// shapelib: every field of every record as a string; with a word, also the notes search.
ShapelibResult ShapelibLoop(const std::string& path, const char* word) {
    const auto start = Clock::now();
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    const int records = DBFGetRecordCount(dbf);
    const int fields = DBFGetFieldCount(dbf);
    long matches = 0;
    std::string upper;
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < fields; ++f) {
            const char* text = DBFReadStringAttribute(dbf, r, f);
            if (word && f == fields - 1) {
                upper = platform::UpCaseText(text);
                if (upper.find(word) != std::string::npos) ++matches;
            }
        }
    }
    DBFClose(dbf);
    return {Seconds(start), matches};
}

void Row(const char* what, double seconds, double limit) {
    std::printf("  %-34s %8.3f s   limit %7.3f s   ratio %5.2f\n", what, seconds, limit, seconds / limit);
}

void RunAt(long n, const testing_support::TempDir& dir) {
    const std::string path = dir / "BENCH.DBF";
    std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
    const store::table::TableLayout& layout = store::PlantLayout(store::DataKind::Landscape);
    // A pool of generated records, so that the Append figure measures the table layer.
    constexpr std::size_t kPool = 4096;
    std::vector<std::vector<std::uint8_t>> pool(kPool, std::vector<std::uint8_t>(buffer.size()));
    for (std::size_t i = 0; i < kPool; ++i) benchgen::FillPlantRecord(i, store::table::RecordView(layout, pool[i]));

    auto start = Clock::now();
    Check(store::table::CreateDbf(path, store::FieldDefinitions(store::DataKind::Landscape)), "CreateDbf");
    Check(store::table::USE(path, buffer.data(), buffer.size()), "USE");
    for (long i = 0; i < n; ++i) {
        std::memcpy(buffer.data(), pool[static_cast<std::size_t>(i) % kPool].data(), buffer.size());
        Check(store::table::Append(), "Append");
    }
    Check(store::table::USE("", nullptr, 0), "close");
    const double append = Seconds(start);
    const std::size_t bytes = std::filesystem::file_size(path);
    const double writeLimit = WriteOnce(dir / "plain.bin", bytes);
    std::filesystem::remove(dir / "plain.bin");

    ReadOnce(path);  // warm the page cache, as every run below finds it
    const double readLimit = ReadOnce(path);

    Check(store::table::USE(path, buffer.data(), buffer.size()), "USE");
    start = Clock::now();
    long seen = 0;
    for (Check(store::table::GoTop(), "GoTop"); !store::table::dEOF(); Check(store::table::SKIP(1), "SKIP")) ++seen;
    const double scan = Seconds(start);

    start = Clock::now();
    long found = 0;
    for (Check(store::table::LOCATE("NOTES NOCASE CONTAINED", benchgen::kMarkerWord), "LOCATE"); !store::table::dEOF();
         Check(store::table::CONTINUE(), "CONTINUE")) {
        ++found;
    }
    const double locate = Seconds(start);
    Check(store::table::USE("", nullptr, 0), "close");

    const ShapelibResult shapeScan = ShapelibLoop(path, nullptr);
    const std::string word = platform::UpCaseText(benchgen::kMarkerWord);
    const ShapelibResult shapeSearch = ShapelibLoop(path, word.c_str());

    Check(store::table::USE(path, buffer.data(), buffer.size()), "USE");
    for (long r = 1; r <= n; r += 10) {
        Check(store::table::GO(r), "GO");
        Check(store::table::DeleteRec(), "DeleteRec");
    }
    Check(store::table::FlushDbf(), "FlushDbf");
    start = Clock::now();
    Check(store::table::Pack(), "Pack");
    const double pack = Seconds(start);
    const long kept = static_cast<long>(store::table::RecCount());
    Check(store::table::USE("", nullptr, 0), "close");

    std::printf("N = %ld records, %zu bytes (scan saw %ld, LOCATE found %ld, shapelib found %ld, Pack kept %ld)\n", n,
                bytes, seen, found, shapeSearch.matches, kept);
    Row("create + Append N (to disk)", append, writeLimit);
    Row("scan GoTop/SKIP(1)", scan, readLimit);
    Row("shapelib scan, all fields", shapeScan.seconds, readLimit);
    Row("LOCATE NOTES NOCASE CONTAINED", locate, readLimit);
    Row("shapelib notes search", shapeSearch.seconds, readLimit);
    Row("Pack, 10% deleted (to disk)", pack, writeLimit);
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    store::table::SetErrorHalt(false);
    const testing_support::TempDir dir;
    for (long n : sizes) RunAt(n, dir);
    return 0;
}
