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
    static const fuzzing::ScratchFile scratch("fuzz.dbf");
    return scratch.Path();
}

// Both walks and a search over the open table; any error code is fine and ends its loop.
void Scan() {
    using store::table::TableCode;
    for (TableCode rc = store::table::GoTop(); rc == 0 && !store::table::dEOF(); rc = store::table::SKIP(1)) {
        store::table::FieldText(1);
    }
    store::table::SetDeleted(true);
    for (TableCode rc = store::table::GoBottom(); rc == 0 && !store::table::dEOF() && !store::table::dBOF();
         rc = store::table::SKIP(-1)) {
        store::table::Deleted();
    }
    if (store::table::FieldCount() == 0) return;
    const std::string spec = store::table::Field(1) + " NOCASE CONTAINED";
    for (TableCode rc = store::table::LOCATE(spec, "a"); rc == 0 && !store::table::dEOF();
         rc = store::table::CONTINUE()) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    store::table::ResetTableLayer();
    store::table::SetErrorHalt(false);
    if (FILE* f = std::fopen(TablePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Open once with a one-byte buffer to learn the size the table needs (the size
    // mismatch message says it).
    std::vector<std::uint8_t> probe(1);
    if (store::table::USE(TablePath(), probe.data(), probe.size()) == store::table::kSizeMismatch) {
        const std::string& message = store::table::ErrorMessage();
        const auto at = message.find("Record Size=");
        const std::size_t needed = std::stoul(message.substr(at + 12));
        std::vector<std::uint8_t> buffer(needed);
        if (store::table::USE(TablePath(), buffer.data(), buffer.size()) == 0) Scan();
    }
    store::table::ResetTableLayer();
    return 0;
}
