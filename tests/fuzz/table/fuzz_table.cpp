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
    store::table::ResetTableLayer();
    store::table::SetErrorHalt(false);
    if (FILE* f = std::fopen(TablePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Open once with a one-byte buffer to learn the size the table needs (216 says it).
    std::vector<std::uint8_t> probe(1);
    if (store::table::USE(TablePath(), probe.data(), probe.size()) == 216) {
        const std::string& message = store::table::ErrorMessage();
        const auto at = message.find("Record Size=");
        const std::size_t needed = std::stoul(message.substr(at + 12));
        std::vector<std::uint8_t> buffer(needed);
        if (store::table::USE(TablePath(), buffer.data(), buffer.size()) == 0) {
            for (store::table::GoTop(); !store::table::dEOF() && store::table::ErrorCode() == 0; store::table::SKIP(1)) store::table::FieldText(1);
            store::table::SetDeleted(true);
            for (store::table::GoBottom(); !store::table::dEOF() && !store::table::dBOF() && store::table::ErrorCode() == 0; store::table::SKIP(-1)) store::table::Deleted();
            if (store::table::FieldCount() > 0) {
                const std::string spec = store::table::Field(1) + " NOCASE CONTAINED";
                for (store::table::LOCATE(spec, "a"); !store::table::dEOF() && store::table::ErrorCode() == 0; store::table::CONTINUE()) {
                }
            }
        }
    }
    store::table::ResetTableLayer();
    return 0;
}
