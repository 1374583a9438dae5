/*
 * Builds plant tables from records held in memory and reads them back through the table layer,
 * checking field placement, padding and the header date. It then fails the build at one file
 * operation after another to show that the output is replaced whole or not at all. The table layer
 * keeps its state outside the fixture, so it is reset around each test and after each failed
 * build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mkdata/plant_table.h"
#include "platform/fault.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace mkdata {
namespace {

using store::DataKind;

constexpr platform::Date kBuildDay{2001, 2, 3};

class PlantTableTest : public ::testing::Test {
protected:
    void SetUp() override { store::table::ResetTableLayer(); }
    void TearDown() override { store::table::ResetTableLayer(); }

    // Values count from 0 but the table layer's fields from 1, so values[18] is read back as field
    // 19. The entries left unset must come back as blanks.
    static std::vector<SourceRecord> TwoRecords() {
        std::vector<SourceRecord> records(2);
        records[0].values[0] = "Iris sibirica";
        records[0].values[18] = "#3/-40 to -30 F";
        records[0].values[29] = std::string(254, 'n');
        records[1].values[0] = "Caf\x82";
        return records;
    }

    testing_support::TempDir dir;
};

TEST_F(PlantTableTest, AppendsTheRecordsInOrderWithTheKindsFields) {
    ASSERT_EQ(WritePlantTable(DataKind::Herbaceous, TwoRecords(), dir / "H.DBF", kBuildDay), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "H.DBF.tmp"));
    // The header's date of last update is the build's day, not the day it was written.
    EXPECT_EQ(dir.ReadFile("H.DBF").substr(1, 3), std::string("\x65\x02\x03"));

    std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
    ASSERT_EQ(store::table::USE(dir / "H.DBF", buffer.data(), buffer.size()), 0) << store::table::ErrorMessage();
    EXPECT_EQ(store::table::Field(1), "HPLANTNAME");
    ASSERT_EQ(store::table::RecCount(), 2);
    // The name field is 50 wide: 13 characters and 37 spaces.
    EXPECT_EQ(store::table::FieldText(1), "Iris sibirica" + std::string(37, ' '));
    EXPECT_EQ(store::table::FieldText(19), "#3/-40 to -30 F");
    EXPECT_EQ(store::table::FieldText(30), std::string(254, 'n'));
    ASSERT_EQ(store::table::SKIP(1), 0);
    EXPECT_EQ(store::table::FieldText(1).substr(0, 5), "Caf\x82 ");
    EXPECT_EQ(store::table::FieldText(2), std::string(50, ' '));
}

// Whichever file operation fails, the build reports it and leaves the table that was
// there before untouched, and no temporary behind.
TEST_F(PlantTableTest, AFailedBuildLeavesTheOldTableAndNoTemporary) {
    const std::string output = dir / "L.DBF";
    dir.WriteFile("L.DBF", "old table");
    // Fails operation 1, then 2, and so on, until a build finishes before its fault is reached.
    for (std::uint64_t failAt = 1;; ++failAt) {
        platform::FaultPlan plan(failAt, platform::kDosWriteFault, platform::FaultMode::Once);
        const std::string error = WritePlantTable(DataKind::Landscape, TwoRecords(), output, kBuildDay);
        if (!plan.Fired()) {
            EXPECT_EQ(error, "");
            // Ending at 4 or later proves that at least three different operations were made to
            // fail.
            ASSERT_GT(failAt, 3u);
            break;
        }
        EXPECT_NE(error, "") << "operation " << failAt;
        EXPECT_EQ(dir.ReadFile("L.DBF"), "old table") << "operation " << failAt;
        EXPECT_FALSE(std::filesystem::exists(output + ".tmp")) << "operation " << failAt;
        store::table::ResetTableLayer();
    }
    EXPECT_NE(dir.ReadFile("L.DBF"), "old table");
}

}  // namespace
}  // namespace mkdata
