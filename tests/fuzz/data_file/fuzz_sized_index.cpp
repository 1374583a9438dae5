// Fuzzed bytes as the index of a plant table with as many records as the index header
// counts (up to kMaxRecords), so that the open check goes past the record count and into
// the tree and the keys; then the program's open path and writes.
#include "fuzz/data_file/data_file_fuzz.h"

#include <algorithm>
#include <map>

#include "store/index/node_format.h"

namespace {

constexpr int kMaxRecords = 200;

struct Setup {
    testing_support::TempDir dir;
    std::map<int, std::string> tables;  // table bytes by record count, made on first use

    const std::string& TableOf(int count) {
        auto it = tables.find(count);
        if (it == tables.end()) it = tables.emplace(count, fuzzing::PlantTableBytes(dir, count)).first;
        return it->second;
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < store::index::kHeaderBytes) return 0;
    Setup& s = TheSetup();
    const int count = std::clamp(store::index::DecodeHeader(data).recordCount, 0, kMaxRecords);
    fuzzing::WriteAll(s.dir / "PLANTS.DBF", s.TableOf(count));
    fuzzing::WriteAll(s.dir / "PLANTS.IND", std::string(reinterpret_cast<const char*>(data), size));
    fuzzing::OpenAndWrite(s.dir);
    return 0;
}
