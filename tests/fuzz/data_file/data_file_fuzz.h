// What the data-file fuzzers share: a scratch folder, plant tables written through the
// table layer, and the program's open of PLANTS.DBF with its index followed by the
// writes a session makes. Any error code is fine; a crash, a sanitizer report or a walk
// longer than the table is not.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace fuzzing {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of a landscape table of `count` plants (every third one deleted).
inline std::string PlantTableBytes(const testing_support::TempDir& dir, int count) {
    const std::string path = dir / "MADE.DBF";
    store::table::SetErrorHalt(false);
    (void)store::CreateDataTable(path, store::DataKind::Landscape);
    std::uint8_t buffer[store::kPlantBufferSize];
    (void)store::table::USE(path, buffer, sizeof buffer);
    for (int i = 0; i < count; ++i) {
        (void)store::table::ClearRecord();
        store::table::CurrentRecord().SetFieldText(store::kNameField, "plant " + std::to_string(i * 7919 % 1000));
        (void)store::table::Append();
        if (i % 3 == 2) (void)store::table::DeleteRec();
    }
    (void)store::table::USE("", nullptr, 0);
    return ReadAll(path);
}

// A walk may not pass more records than the table has: anything else is a loop.
inline void Walk(bool forwards) {
    const store::table::RecordNumber limit = store::table::RecCount() + 2;
    if ((forwards ? store::table::GoTop() : store::table::GoBottom()) != 0) return;
    for (store::table::RecordNumber steps = 0; forwards ? !store::table::dEOF() : !store::table::dBOF(); ++steps) {
        if (steps > limit) std::abort();
        if (store::table::SKIP(forwards ? 1 : -1) != 0) return;
    }
}

// Opens dir/PLANTS.DBF as the program does (its index checked, rebuilt when unusable),
// then searches, walks, appends, replaces and deletes, and closes it.
inline void OpenAndWrite(const testing_support::TempDir& dir) {
    static std::uint8_t buffer[store::kPlantBufferSize];
    store::table::ResetTableLayer();
    store::table::SetErrorHalt(false);
    const store::OpenedTable opened = store::OpenTableAndIndex(dir / "PLANTS.DBF", buffer, [](bool) {});
    if (opened.code == 0) {
        (void)store::index::FIND("PLANT 1");
        Walk(true);
        Walk(false);
        (void)store::table::ClearRecord();
        store::table::CurrentRecord().SetFieldText(store::kNameField, "beech");
        (void)store::table::Append();
        if (store::table::GO(1) == 0) {
            store::table::CurrentRecord().SetFieldText(store::kNameField, "zelkova");
            (void)store::table::Replace();
            (void)store::table::DeleteRec();
        }
        (void)store::index::FIND("ZEL");
        Walk(true);
    }
    (void)store::table::CloseDatabases();
    store::table::ResetTableLayer();
}

}  // namespace fuzzing
