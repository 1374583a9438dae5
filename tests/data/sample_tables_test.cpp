// The sample tables as the build made them: they open through the table layer, hold one
// record per block of their source, are of the kind their first field names, and every
// plant name is given and unique in upper case.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "store/record_schema.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace {

struct SampleTable {
    const char* table;
    const char* source;
    store::DataKind kind;
};

// The records a source describes: its lines that give the plant name.
int CountNameLines(const std::string& source, const std::string& nameField) {
    std::ifstream in(std::string(ORVA_SAMPLE_SOURCE_DIR) + source);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.starts_with(nameField + ": ") ? 1 : 0;
    return count;
}

class SampleTableTest : public ::testing::TestWithParam<SampleTable> {
protected:
    void SetUp() override {
        store::table::ResetTableLayer();
        store::table::SetErrorHalt(false);
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    testing_support::TempDir dir;
};

TEST_P(SampleTableTest, OpensWithOneRecordPerBlockAndUniqueNames) {
    const SampleTable& sample = GetParam();
    // A copy, so that the built file stays as the build left it.
    const std::string copy = dir / sample.table;
    std::filesystem::copy_file(std::string(ORVA_SAMPLE_DIR) + sample.table, copy);
    std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
    ASSERT_EQ(store::table::USE(copy, buffer.data(), buffer.size()), 0) << store::table::ErrorMessage();

    EXPECT_EQ(store::KindFromFirstFieldName(store::table::Field(1)), sample.kind);
    const int expected = CountNameLines(sample.source, store::table::Field(1));
    EXPECT_GE(expected, 100);
    EXPECT_EQ(store::table::RecCount(), expected);

    std::set<std::string> names;
    store::table::TableCode rc = store::table::GoTop();
    for (; rc == 0 && !store::table::dEOF(); rc = store::table::SKIP(1)) {
        std::string name = store::table::FieldText(store::kNameField);
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_FALSE(name.empty()) << "record " << store::table::RecNo();
        EXPECT_TRUE(names.insert(platform::UpCaseText(name)).second) << name;
    }
    ASSERT_EQ(rc, 0) << store::table::ErrorMessage();
    EXPECT_EQ(static_cast<int>(names.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTableTest,
                         ::testing::Values(SampleTable{"PLANTS.DBF", "plants.txt", store::DataKind::Landscape},
                                           SampleTable{"HERBS.DBF", "herbs.txt", store::DataKind::Herbaceous}),
                         [](const auto& info) { return std::string(info.param.source).substr(0, 5); });

}  // namespace
