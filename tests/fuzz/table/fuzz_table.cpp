// USE, a full scan both ways and LOCATE over arbitrary bytes as a table file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"

namespace {

const std::string& TablePath() {
    static const fuzzing::ScratchFile scratch("orva-fuzz-table", ".dbf");
    return scratch.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dbf::ResetTableLayer();
    dbf::SetErrorHalt(false);
    if (FILE* f = std::fopen(TablePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Open once with a one-byte buffer to learn the size the table needs (216 says it).
    std::vector<std::uint8_t> probe(1);
    if (dbf::USE(TablePath(), probe.data(), probe.size()) == 216) {
        const std::string& message = dbf::ErrorMessage();
        const auto at = message.find("Record Size=");
        const std::size_t needed = std::stoul(message.substr(at + 12));
        std::vector<std::uint8_t> buffer(needed);
        if (dbf::USE(TablePath(), buffer.data(), buffer.size()) == 0) {
            for (dbf::GoTop(); !dbf::dEOF() && dbf::ErrorCode() == 0; dbf::SKIP(1)) dbf::FieldText(1);
            dbf::SetDeleted(true);
            for (dbf::GoBottom(); !dbf::dEOF() && !dbf::dBOF() && dbf::ErrorCode() == 0; dbf::SKIP(-1)) dbf::Deleted();
            if (dbf::FieldCount() > 0) {
                const std::string spec = dbf::Field(1) + " NOCASE CONTAINED";
                for (dbf::LOCATE(spec, "a"); !dbf::dEOF() && dbf::ErrorCode() == 0; dbf::CONTINUE()) {
                }
            }
        }
    }
    dbf::ResetTableLayer();
    return 0;
}
