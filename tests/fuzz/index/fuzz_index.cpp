// Opens fuzzed bytes as the index beside a small valid table and, when the open succeeds,
// runs FIND, a full walk in both directions, an Append and a Replace on it. Any error code
// is fine; a crash, a sanitizer report or a walk longer than the table is not.
//
// Input: first byte even: the rest is the whole index file. Odd: the rest is a list of
// (offset low, offset high, byte) patches applied to a valid index of the table, which
// reaches the deeper checks far more often than random files do.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "store/index/index_commands.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRecords = 12;
const char* const kNames[kRecords] = {"maple", "oak", "ash", "birch", "oak", "elm",
                                      "yew", "acer", "alder", "box", "maple", "fir"};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The scratch folder with the pristine table and a valid index of it; removed at exit.
struct Setup {
    testing_support::TempDir dir;
    std::string table;  // pristine table bytes
    std::string index;  // a valid index of it
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(1 + 11 + 5);

    // Results are not checked here: a setup that went wrong gives an index that never
    // opens, which the fuzzer shows as no coverage beyond the open.
    Setup() {
        store::table::SetErrorHalt(false);
        const std::string path = dir / "T.DBF";
        (void)store::table::CreateDbf(path, {{"NAME", 'C', 10, 0}, {"NOTE", 'C', 4, 0}});
        (void)store::table::USE(path, buffer.data(), buffer.size());
        for (const char* name : kNames) {
            (void)store::table::ClearRecord();
            store::table::CurrentRecord().SetFieldText(1, name);
            (void)store::table::Append();
        }
        (void)store::table::DeleteRec();
        (void)store::index::Index_On(store::index::PlantKeyMaker(), dir / "T.IND");
        (void)store::table::USE("", nullptr, 0);
        table = ReadAll(dir / "T.DBF");
        index = ReadAll(dir / "T.IND");
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// A walk may not pass more records than the table has: anything else is a loop.
void Walk(bool forwards) {
    const store::table::RecordNumber limit = store::table::RecCount() + 2;
    if ((forwards ? store::table::GoTop() : store::table::GoBottom()) != 0) return;
    for (store::table::RecordNumber steps = 0; forwards ? !store::table::dEOF() : !store::table::dBOF(); ++steps) {
        if (steps > limit) std::abort();
        if (store::table::SKIP(forwards ? 1 : -1) != 0) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = TheSetup();
    if (size == 0) return 0;
    std::string index;
    if (data[0] % 2 == 0) {
        index.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        index = s.index;
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t offset = (data[i] | (data[i + 1] << 8)) % index.size();
            index[offset] = static_cast<char>(data[i + 2]);
        }
    }
    WriteAll(s.dir / "T.DBF", s.table);
    WriteAll(s.dir / "T.IND", index);
    store::table::SetErrorHalt(false);
    store::table::SetDeleted(true);
    if (store::table::USE(s.dir / "T.DBF", s.buffer.data(), s.buffer.size()) != 0) return 0;
    if (store::index::SET_INDEX_TO(store::index::PlantKeyMaker(), (s.dir / "T.IND") + " NOCACHE", 1) == 0) {
        // Any error code is fine from here on (see above); only what the calls do counts.
        (void)store::index::FIND("MAPLE");
        (void)store::index::FIND("O");
        Walk(true);
        Walk(false);
        (void)store::table::ClearRecord();
        store::table::CurrentRecord().SetFieldText(1, "beech");
        (void)store::table::Append();
        if (store::table::GO(3) == 0) {
            store::table::CurrentRecord().SetFieldText(1, "zelkova");
            (void)store::table::Replace();
        }
        (void)store::index::FIND("ZEL");
        Walk(true);
    }
    (void)store::table::USE("", nullptr, 0);
    return 0;
}
