// The table layer at N synthetic plant records (default 10^5 and 10^6; give other N as
// arguments), each figure min/median/max of paired rounds (bench_support.h):
//   - create + Append N, closed (one fdatasync), against writing the same number of bytes
//     with write() in 1 MiB blocks and one fdatasync, the two interleaved in every round;
//   - the GoTop/SKIP scan and LOCATE "NOTES NOCASE CONTAINED" (1% match) against a warm
//     read() of the same file in 1 MiB blocks, in the same round;
//   - shapelib's DBF reader, fairly matched twice: DBFReadTuple (the raw record, as our scan
//     copies it) and the 30 trimmed field texts of every record on both sides
//     (DBFReadStringAttribute against FieldText + trim); its notes search, reading only the
//     notes field as an expert would, beside LOCATE;
//   - the notes search against SQLite FTS5 (a full-text index of the same notes, built
//     beforehand: its query alone is timed) and ripgrep (rg -i -c over a text file of the
//     notes, one line per record, as a user greps them; the row is skipped when rg, Debian's
//     ripgrep package, is not installed);
//   - Pack with 10% deleted (to disk) against the write reference for the bytes it keeps.
#include <shapefil.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "platform/blanks.h"
#include "platform/codepage.h"
#include "store/record_schema.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using benchgen::Check;
using benchgen::Samples;

void CheckOk(store::table::TableCode rc, const char* what) { Check(rc == 0, what); }

// The write reference: bytes written with write() in 1 MiB blocks, then one fdatasync.
void WriteBytes(const std::string& path, std::size_t bytes) {
    std::vector<char> block(std::size_t{1} << 20, ' ');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Check(fd >= 0, "open for the plain write");
    for (std::size_t done = 0; done < bytes; done += block.size()) {
        Check(::write(fd, block.data(), std::min(block.size(), bytes - done)) > 0, "plain write");
    }
    Check(::fdatasync(fd) == 0, "fdatasync");
    ::close(fd);
}

// shapelib: the raw tuple of every record.
void ShapelibTuples(const std::string& path) {
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    Check(dbf != nullptr, "DBFOpen");
    const int records = DBFGetRecordCount(dbf);
    std::int64_t sum = 0;
    for (int r = 0; r < records; ++r) sum += static_cast<unsigned char>(DBFReadTuple(dbf, r)[1]);
    DBFClose(dbf);
    Check(sum > 0, "DBFReadTuple");
}

// shapelib: every field of every record as trimmed text.
void ShapelibTexts(const std::string& path) {
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    Check(dbf != nullptr, "DBFOpen");
    const int records = DBFGetRecordCount(dbf);
    const int fields = DBFGetFieldCount(dbf);
    std::size_t length = 0;
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < fields; ++f) length += std::strlen(DBFReadStringAttribute(dbf, r, f));
    }
    DBFClose(dbf);
    Check(length > 0, "DBFReadStringAttribute");
}

// shapelib: the records whose notes (the last field, the only one read) hold word in any case.
long ShapelibNotesSearch(const std::string& path, const std::string& word) {
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    Check(dbf != nullptr, "DBFOpen");
    const int records = DBFGetRecordCount(dbf);
    const int notes = DBFGetFieldCount(dbf) - 1;
    long matches = 0;
    for (int r = 0; r < records; ++r) {
        matches += platform::UpCaseText(DBFReadStringAttribute(dbf, r, notes)).find(word) != std::string::npos;
    }
    DBFClose(dbf);
    return matches;
}

// Every record's notes, trimmed, through the table layer (outside any timing).
std::vector<std::string> AllNotes() {
    std::vector<std::string> notes;
    for (CheckOk(store::table::GoTop(), "GoTop"); !store::table::dEOF(); CheckOk(store::table::SKIP(1), "SKIP")) {
        notes.emplace_back(platform::TrimBlanks(store::table::FieldText(store::table::FieldCount())));
    }
    return notes;
}

// SQLite with an FTS5 index of the notes, built when made; Count is the timed query.
class NotesFts {
public:
    NotesFts(const std::string& path, const std::vector<std::string>& notes) {
        Check(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "sqlite3_open");
        Exec("PRAGMA journal_mode=OFF");
        Exec("CREATE VIRTUAL TABLE plant_notes USING fts5(notes)");
        sqlite3_stmt* insert = Prepare("INSERT INTO plant_notes(notes) VALUES(?)");
        Exec("BEGIN");
        for (const std::string& text : notes) {
            sqlite3_bind_text(insert, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
            Check(sqlite3_step(insert) == SQLITE_DONE, "INSERT notes");
            sqlite3_reset(insert);
        }
        Exec("COMMIT");
        sqlite3_finalize(insert);
        count_ = Prepare("SELECT count(*) FROM plant_notes WHERE notes MATCH ?");
    }
    ~NotesFts() {
        sqlite3_finalize(count_);
        sqlite3_close(db_);
    }
    NotesFts(const NotesFts&) = delete;
    NotesFts& operator=(const NotesFts&) = delete;

    long Count(const std::string& word) {
        sqlite3_bind_text(count_, 1, word.c_str(), static_cast<int>(word.size()), SQLITE_STATIC);
        Check(sqlite3_step(count_) == SQLITE_ROW, "FTS5 MATCH");
        const long matches = static_cast<long>(sqlite3_column_int64(count_, 0));
        sqlite3_reset(count_);
        return matches;
    }

private:
    void Exec(const char* sql) { Ok(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Ok(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), sql);
        return statement;
    }

    void Ok(int rc, const char* sql) {
        if (rc == SQLITE_OK) return;
        std::fprintf(stderr, "SQLite: %s: %s\n", sql, sqlite3_errmsg(db_));
        std::exit(1);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
};

bool RipgrepInstalled() { return std::system("command -v rg >/dev/null 2>&1") == 0; }

// rg -i -c: the lines of the notes file that hold word in any case.
long RipgrepCount(const std::string& notesFile, const std::string& word) {
    const std::string command = "rg -i -c '" + word + "' '" + notesFile + "'";
    FILE* out = ::popen(command.c_str(), "r");
    Check(out != nullptr, "popen rg");
    long matches = 0;
    if (std::fscanf(out, "%ld", &matches) != 1) matches = 0;
    Check(::pclose(out) == 0, "rg");
    return matches;
}

// Our scan: every record in physical order through the record buffer.
long LayerScan() {
    long seen = 0;
    for (CheckOk(store::table::GoTop(), "GoTop"); !store::table::dEOF(); CheckOk(store::table::SKIP(1), "SKIP")) ++seen;
    return seen;
}

// Our scan producing the 30 trimmed field texts of every record.
void LayerTexts() {
    std::size_t length = 0;
    const int fields = store::table::FieldCount();
    for (CheckOk(store::table::GoTop(), "GoTop"); !store::table::dEOF(); CheckOk(store::table::SKIP(1), "SKIP")) {
        for (int f = 1; f <= fields; ++f) length += std::string(platform::TrimBlanks(store::table::FieldText(f))).size();
    }
    Check(length > 0, "FieldText");
}

long LocateAll() {
    long found = 0;
    for (CheckOk(store::table::LOCATE("NOTES NOCASE CONTAINED", benchgen::kMarkerWord), "LOCATE");
         !store::table::dEOF(); CheckOk(store::table::CONTINUE(), "CONTINUE")) {
        ++found;
    }
    return found;
}

class TableBench {
public:
    TableBench(long n, const fs::path& dir)
        : n_(n), path_(dir / "BENCH.DBF"), plain_(dir / "plain.bin"), packCopy_(dir / "PACKED.DBF"),
          buffer_(store::kPlantBufferSize) {
        const store::table::TableLayout& layout = store::PlantLayout(store::DataKind::Landscape);
        // A pool of generated records, so that the Append figure measures the table layer.
        for (std::size_t i = 0; i < pool_.size(); ++i) {
            pool_[i].resize(buffer_.size());
            benchgen::FillPlantRecord(i, store::table::RecordView(layout, pool_[i]));
        }
    }

    void Run() {
        const Samples append = AppendRounds();
        bytes_ = fs::file_size(path_);
        std::printf("N = %ld records, %zu bytes\n", n_, static_cast<std::size_t>(bytes_));
        benchgen::PrintHeading();
        benchgen::PrintPair("create + Append N, closed (to disk)", append, "write+fdatasync", writeRef_, "");
        ReadRows();
        PackRows();
        fs::remove(path_);
        fs::remove(plain_);
    }

private:
    void CreateTable() {
        CheckOk(store::table::CreateDbf(path_.string(), store::FieldDefinitions(store::DataKind::Landscape)),
                "CreateDbf");
        CheckOk(store::table::USE(path_.string(), buffer_.data(), buffer_.size()), "USE");
        for (long i = 0; i < n_; ++i) {
            std::memcpy(buffer_.data(), pool_[static_cast<std::size_t>(i) % pool_.size()].data(), buffer_.size());
            CheckOk(store::table::Append(), "Append");
        }
        CheckOk(store::table::USE("", nullptr, 0), "close");
    }

    Samples AppendRounds() {
        // Each side writes a file that does not exist yet: the last round's goes first, untimed.
        const std::vector<Samples> s = benchgen::PairedTimings({
            [this] {
                fs::remove(path_);
                return benchgen::Seconds([this] { CreateTable(); });
            },
            [this] {
                const std::size_t bytes = fs::file_size(path_);
                fs::remove(plain_);
                return benchgen::Seconds([this, bytes] { WriteBytes(plain_.string(), bytes); });
            },
        });
        writeRef_ = s[1];
        return s[0];
    }

    void ReadRows() {
        const std::string path = path_.string();
        const std::string word = platform::UpCaseText(benchgen::kMarkerWord);
        benchgen::ReadFileOnce(path);  // warm the page cache, as every run below finds it
        CheckOk(store::table::USE(path, buffer_.data(), buffer_.size()), "USE");
        const std::vector<std::string> notes = AllNotes();
        const std::string ftsPath = plain_.string() + ".sqlite";
        fs::remove(ftsPath);
        NotesFts fts(ftsPath, notes);
        const std::string notesFile = plain_.string() + ".notes";
        {
            std::string lines;
            for (const std::string& text : notes) lines += text + "\n";
            std::ofstream(notesFile, std::ios::binary) << lines;
        }
        const bool ripgrep = RipgrepInstalled();
        const std::string lowerWord(benchgen::kMarkerWord);
        long seen = 0, found = 0, shapeFound = 0, ftsFound = 0, rgFound = -1;
        const std::vector<Samples> s = benchgen::Paired({
            [&] { benchgen::ReadFileOnce(path); },
            [&] { seen = LayerScan(); },
            [&] { found = LocateAll(); },
            [&] { ShapelibTuples(path); },
            [&] { LayerTexts(); },
            [&] { ShapelibTexts(path); },
            [&] { shapeFound = ShapelibNotesSearch(path, word); },
            [&] { ftsFound = fts.Count(lowerWord); },
            [&] {
                if (ripgrep) rgFound = RipgrepCount(notesFile, lowerWord);
            },
        });
        CheckOk(store::table::USE("", nullptr, 0), "close");
        std::printf("  (scan saw %ld, LOCATE found %ld, shapelib %ld, FTS5 %ld, ripgrep %ld)\n", seen, found,
                    shapeFound, ftsFound, rgFound);
        Check(seen == n_ && found == shapeFound && found == ftsFound && found > 0, "scan and search counts");
        Check(!ripgrep || rgFound == found, "ripgrep count");
        benchgen::PrintAlone("plain read() in 1 MiB blocks (warm)", s[0]);
        benchgen::PrintPair("scan GoTop/SKIP(1)", s[1], "read()", s[0], "<= 2");
        benchgen::PrintPair("LOCATE NOTES NOCASE CONTAINED", s[2], "read()", s[0], "<= 2");
        benchgen::PrintPair("shapelib DBFReadTuple, all records", s[3], "read()", s[0], "");
        benchgen::PrintPair("30 trimmed field texts: ours", s[4], "read()", s[0], "");
        benchgen::PrintPair("30 trimmed field texts: shapelib", s[5], "read()", s[0], "");
        benchgen::PrintPair("  ours against shapelib", s[4], "shapelib", s[5], "");
        benchgen::PrintPair("shapelib notes search (notes field)", s[6], "read()", s[0], "");
        benchgen::PrintPair("  LOCATE against shapelib", s[2], "shapelib", s[6], "");
        benchgen::PrintPair("  LOCATE against SQLite FTS5 query", s[2], "FTS5", s[7], "");
        if (ripgrep) {
            benchgen::PrintPair("  LOCATE against rg -i -c", s[2], "ripgrep", s[8], "");
        } else {
            std::printf("  LOCATE against ripgrep: skipped, rg is not installed (Debian package ripgrep)\n");
        }
        fs::remove(ftsPath);
        fs::remove(notesFile);
    }

    // Each round packs a fresh copy of the table with every tenth record deleted.
    double PackOnce() {
        fs::copy_file(path_, packCopy_, fs::copy_options::overwrite_existing);
        CheckOk(store::table::USE(packCopy_.string(), buffer_.data(), buffer_.size()), "USE");
        for (long r = 1; r <= n_; r += 10) {
            CheckOk(store::table::GO(r), "GO");
            CheckOk(store::table::DeleteRec(), "DeleteRec");
        }
        CheckOk(store::table::FlushDbf(), "FlushDbf");
        const double seconds = benchgen::Seconds([] { CheckOk(store::table::Pack(), "Pack"); });
        kept_ = static_cast<long>(store::table::RecCount());
        CheckOk(store::table::USE("", nullptr, 0), "close");
        return seconds;
    }

    void PackRows() {
        const std::vector<Samples> s = benchgen::PairedTimings({
            [this] { return PackOnce(); },
            [this] {
                const std::size_t bytes = fs::file_size(packCopy_);
                fs::remove(plain_);  // untimed: the reference writes a new file, as Pack does
                return benchgen::Seconds([this, bytes] { WriteBytes(plain_.string(), bytes); });
            },
        });
        Check(kept_ == n_ - (n_ + 9) / 10, "Pack kept the undeleted records");
        benchgen::PrintPair("Pack, 10% deleted (to disk)", s[0], "write+fdatasync", s[1], "");
        fs::remove(packCopy_);
    }

    long n_;
    fs::path path_, plain_, packCopy_;
    std::vector<std::uint8_t> buffer_;
    std::array<std::vector<std::uint8_t>, 4096> pool_;
    std::uintmax_t bytes_ = 0;
    long kept_ = 0;
    Samples writeRef_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};
    store::table::SetErrorHalt(false);
    const testing_support::TempDir dir;
    for (long n : sizes) TableBench(n, dir.Dir()).Run();
    return 0;
}
