// Small plant tables for tests: a data file of either kind written through the table
// layer with a few fields filled, some records marked deleted. Leaves all tables closed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace store::testing {

struct PlantRow {
    std::string name;
    std::string common{};
    std::string family{};
    std::string notes{};
    bool deleted = false;
};

// The program's one record buffer, as the data file operations take it.
using RecordBuffer = std::array<std::uint8_t, kPlantBufferSize>;

inline void WritePlantTable(const std::string& path, const std::vector<PlantRow>& rows,
                            DataKind kind = DataKind::Landscape) {
    ASSERT_EQ(CreateDataTable(path, kind), 0) << store::table::ErrorMessage();
    RecordBuffer buffer{};
    ErrorHaltOff halt;
    ASSERT_EQ(store::table::USE(path, buffer.data(), buffer.size()), 0) << store::table::ErrorMessage();
    for (const PlantRow& row : rows) {
        ASSERT_EQ(store::table::ClearRecord(), 0);
        store::table::RecordView record = store::table::CurrentRecord();
        record.SetFieldText(kNameField, row.name);
        record.SetFieldText(kCommonNameField, row.common);
        record.SetFieldText(kFamilyField, row.family);
        record.SetFieldText(kNotesField, row.notes);
        ASSERT_EQ(store::table::Append(), 0) << store::table::ErrorMessage();
        if (row.deleted) {
            ASSERT_EQ(store::table::DeleteRec(), 0) << store::table::ErrorMessage();
        }
    }
    ASSERT_EQ(store::table::CloseDatabases(), 0);
}

// Writes count as the record count in a table's header (bytes 4..7), as a copy that
// stopped half-way or an append that never reached the header leaves it.
inline void SetHeaderRecordCount(std::string& table, std::uint32_t count) {
    for (std::size_t i = 0; i < 4; ++i) table[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

inline std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace store::testing
