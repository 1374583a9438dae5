// The clash check's search: FindPlantRecord finds the record FindPlant finds, and leaves the
// table and its index where they stood.
#include <gtest/gtest.h>

#include "editing/record_writes.h"
#include "store/data_file_table.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace editing::testing {
namespace {

TEST(RecordWrites, FindPlantRecordFindsTheNamedRecordWithoutMoving) {
    store::table::ResetTableLayer();
    testing_support::TempDir dir;
    store::testing::WritePlantTable(
        dir / "PLANTS.DBF", {{"Bola tiru"}, {"Kanu velo"}, {"Acer demo", "", "", "", true}, {"Bola tiru alba"}});
    store::testing::RecordBuffer buffer{};
    ASSERT_EQ(store::OpenTableAndIndex(dir / "PLANTS.DBF", buffer, {}).code, 0);
    ASSERT_EQ(store::table::GO(1), 0);
    EXPECT_EQ(FindPlantRecord("Bola"), 0) << "a longer name in the file does not count";
    EXPECT_EQ(FindPlantRecord("Acer demo"), 0) << "a deleted record is not found";
    EXPECT_EQ(FindPlantRecord(" "), 0);
    EXPECT_EQ(FindPlantRecord("Bola tiru alba"), 4);
    EXPECT_EQ(FindPlantRecord("  KANU velo "), 2) << "any case, blanks around";
    EXPECT_EQ(store::table::RecNo(), 1);
    ASSERT_EQ(store::table::SKIP(1), 0);  // the index still stands on record 1
    EXPECT_EQ(store::table::RecNo(), 4);
    EXPECT_TRUE(FindPlant("kanu velo"));  // the same record, the table moved onto it
    EXPECT_EQ(store::table::RecNo(), 2);
    store::table::ResetTableLayer();
}

}  // namespace
}  // namespace editing::testing
