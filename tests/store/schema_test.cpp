// The plant record schema and the tables made from it.
#include <numeric>

#include "store/record_schema.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace store {
namespace {

// Code that works by field number can serve both kinds because the widths agree position by
// position; only the names differ.
TEST(RecordSchema, BothKindsHaveThirtyCharacterFieldsInTheSamePositions) {
    const auto& landscape = FieldDefinitions(DataKind::Landscape);
    const auto& herbaceous = FieldDefinitions(DataKind::Herbaceous);
    ASSERT_EQ(landscape.size(), 30u);
    ASSERT_EQ(herbaceous.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(landscape[i].type, 'C');
        EXPECT_EQ(landscape[i].width, herbaceous[i].width) << i;
        // A name has an 11-byte slot in the field descriptor, which leaves ten characters and a
        // closing zero.
        EXPECT_LE(landscape[i].name.size(), 10u);
    }
    EXPECT_EQ(landscape[0].name, "PLANTNAME");
    EXPECT_EQ(herbaceous[0].name, "HPLANTNAME");
    EXPECT_EQ(landscape[8].name, "GRWTH_HAB");
    EXPECT_EQ(herbaceous[17].name, "LIFE_EXPCT");
    EXPECT_EQ(landscape[29].name, "NOTES");
    EXPECT_EQ(landscape[29].width, 254);
    const int total = std::accumulate(landscape.begin(), landscape.end(), 0,
                                      [](int sum, const store::table::FieldDef& f) { return sum + f.width; });
    // In memory a record takes 754 characters, one spare byte for each of the 30 fields and the
    // delete flag: 754 + 30 + 1 = 785, the size named in the mismatch message below.
    EXPECT_EQ(total, 754);
    EXPECT_EQ(PlantLayout(DataKind::Herbaceous).bufferSize, kPlantBufferSize);
    EXPECT_EQ(PlantLayout(DataKind::Landscape).recordLength, kPlantRecordLength);
}

TEST(RecordSchema, ANewDataFileHasTheProgramsSizes) {
    testing_support::TempDir dir;
    store::table::ResetTableLayer();
    // Without this the refused USE below would go to the fatal handler instead of returning its
    // code.
    store::table::SetErrorHalt(false);
    ASSERT_EQ(store::table::CreateDbf(dir / "PLANTS", FieldDefinitions(DataKind::Landscape)), 0);
    std::vector<std::uint8_t> buffer(kPlantBufferSize);
    ASSERT_EQ(store::table::USE(dir / "PLANTS", buffer.data(), buffer.size()), 0);
    EXPECT_EQ(KindFromFirstFieldName(store::table::Field(1)), DataKind::Landscape);
    // An empty table is the header followed by the single end byte.
    EXPECT_EQ(dir.ReadFile("PLANTS.DBF").size(), kPlantHeaderLength + 1);
    EXPECT_EQ(store::table::USE(dir / "PLANTS", buffer.data(), 784), store::table::kSizeMismatch);
    EXPECT_NE(store::table::ErrorMessage().find("Record Size=785, Buffer Size=784"), std::string::npos);
    // The table layer keeps its state between calls, so it is reset before other tests use it.
    store::table::ResetTableLayer();
}

TEST(RecordSchema, KindsLabelsAndChoiceLists) {
    EXPECT_EQ(KindFromFirstFieldName("HPLANTNAME"), DataKind::Herbaceous);
    EXPECT_EQ(KindFromFirstFieldName("PLANTNAME"), DataKind::Landscape);
    // Any name other than the herbaceous one counts as landscape, so an unfamiliar table does not
    // fail here.
    EXPECT_EQ(KindFromFirstFieldName("ANYTHING"), DataKind::Landscape);
    // Labels are numbered consecutively from the first field of each kind: field 30 gives 1512 +
    // 29 = 1541.
    EXPECT_EQ(LabelKey(DataKind::Landscape, 1), 1512);
    EXPECT_EQ(LabelKey(DataKind::Landscape, 30), 1541);
    EXPECT_EQ(LabelKey(DataKind::Herbaceous, 1), 1153);
    EXPECT_EQ(LabelKey(DataKind::Herbaceous, 30), 1182);
    // Fields with a list of their own get 100 plus the field number, field 3 is the exception with
    // 200, and 0 means that the field has no list.
    EXPECT_EQ(ChoiceListOf(5), 105);
    EXPECT_EQ(ChoiceListOf(29), 129);
    EXPECT_EQ(ChoiceListOf(3), 200);
    for (int field : {1, 2, 4, 30}) EXPECT_EQ(ChoiceListOf(field), 0) << field;
}

}  // namespace
}  // namespace store
