// A small landscape table for the characteristics tests: each row a plant name, some of
// its other fields by number, and whether it is marked deleted. Leaves all tables closed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/plant_fixture.h"

namespace search::testing {

struct ChoiceRow {
    std::string name;
    std::map<int, std::string> fields;
    bool deleted = false;
};

inline void WriteChoiceTable(const std::string& path, const std::vector<ChoiceRow>& rows) {
    ASSERT_EQ(store::CreateDataTable(path, store::DataKind::Landscape), 0);
    store::testing::RecordBuffer buffer{};
    store::ErrorHaltOff halt;
    ASSERT_EQ(store::table::USE(path, buffer.data(), buffer.size()), 0);
    for (const ChoiceRow& row : rows) {
        ASSERT_EQ(store::table::ClearRecord(), 0);
        store::table::RecordView record = store::table::CurrentRecord();
        record.SetFieldText(store::kNameField, row.name);
        for (const auto& [n, text] : row.fields) record.SetFieldText(n, text);
        ASSERT_EQ(store::table::Append(), 0);
        if (row.deleted) {
            ASSERT_EQ(store::table::DeleteRec(), 0);
        }
    }
    ASSERT_EQ(store::table::CloseDatabases(), 0);
}

}  // namespace search::testing
