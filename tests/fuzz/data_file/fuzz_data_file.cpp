// Fuzzed bytes as a plant table, opened through the program's open path (which builds
// its index) and then written to.
// Input: first byte even: the rest is the whole table file. Odd: the rest is a list of
// (offset low, offset high, byte) patches applied to a valid plant table, which gets past
// the header checks far more often than random files do.
#include "fuzz/data_file/data_file_fuzz.h"

#include <filesystem>

namespace {

struct Setup {
    testing_support::TempDir dir;
    std::string table = fuzzing::PlantTableBytes(dir, 20);
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = TheSetup();
    if (size == 0) return 0;
    std::string table;
    if (data[0] % 2 == 0) {
        table.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        table = s.table;
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t offset = static_cast<std::size_t>(data[i] | (data[i + 1] << 8)) % table.size();
            table[offset] = static_cast<char>(data[i + 2]);
        }
    }
    fuzzing::WriteAll(s.dir / "PLANTS.DBF", table);
    std::filesystem::remove(s.dir / "PLANTS.IND");
    fuzzing::OpenAndWrite(s.dir);
    return 0;
}
