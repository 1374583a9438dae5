// The writers of Add, Modify (replace, rename, new record), Delete and Update Field Lists
// with the history save under the fault seam: every failure is reported and no record
// committed before is lost. A failure may hit the writer's own search first; then nothing
// is written.
#include <gtest/gtest.h>

#include "datafile/choice_lists_file.h"
#include "editing/fault_loop.h"
#include "editing/field_lists.h"
#include "editing/record_writes.h"

namespace editing::testing {
namespace {

TRecordDialogData Named(const std::string& name, const std::string& common = "") {
    TRecordDialogData data{};
    data.plantName.Set(name);
    data.commonName.Set(common);
    return data;
}

PlantImage ImageOf(const std::string& name, const std::string& common = "", bool deleted = false) {
    PlantImage plant(store::kPlantFieldCount + 1);
    plant[0] = deleted ? "*" : " ";
    plant[store::kNameField] = name;
    plant[store::kCommonNameField] = common;
    return plant;
}

class RecordFaults : public FaultLoop {
protected:
    void SetUp() override {
        FaultLoop::SetUp();
        Start({{"Bola tiru", "ruby"}, {"Kanu velo"}, {"Acer demo", "", "", "", true}});
    }
};

TEST_F(RecordFaults, Add) {
    TableImage after = Before();
    after.push_back(ImageOf("Nova", "new"));
    Loop([] { (void)AppendPlant(Named("Nova", "new")); }, after);
}

TEST_F(RecordFaults, ModifyReplacingUnderTheSameName) {
    TableImage after = Before();
    after[0] = ImageOf("Bola tiru", "changed");
    Loop(
        [] {
            if (FindPlant("Bola tiru")) (void)ReplacePlant(Named("Bola tiru", "changed"));
        },
        after);
}

// A failure after Replace has written the record and before the index has moved its key
// leaves the old key: the index's open check finds the key that does not match its record
// and the index is rebuilt, so the renamed record is reached.
TEST_F(RecordFaults, ModifyRenamingTheRecord) {
    TableImage after = Before();
    after[0] = ImageOf("Zelkova", "ruby");
    Loop(
        [] {
            if (FindPlant("Bola tiru")) (void)ReplacePlant(Named("Zelkova", "ruby"));
        },
        after);
}

TEST_F(RecordFaults, ModifyAddingTheRenamedRecordAsANewOne) {
    TableImage after = Before();
    after.push_back(ImageOf("Zelkova", "ruby"));
    Loop(
        [] {
            if (FindPlant("Bola tiru")) (void)AppendPlant(Named("Zelkova", "ruby"));
        },
        after);
}

TEST_F(RecordFaults, Delete) {
    TableImage after = Before();
    after[1][0] = "*";
    Loop(
        [] {
            if (FindPlant("Kanu velo")) (void)DeleteCurrentPlant();
        },
        after);
}

// Update Field Lists, then the lists saved as the file closes: the history file is the old
// one or the new one, whole.
TEST(FieldListFaults, TheScanAndTheHistorySaveKeepAWholeHistoryFile) {
    store::table::ResetTableLayer();
    testing_support::TempDir dir;
    store::testing::WritePlantTable(dir / "PLANTS.DBF", {{"Bola tiru", "", "Rosaceae"}, {"Kanu velo", "", "Pinaceae"}});
    const std::string history = dir / "PLANTS.HST";
    THistoryBlock old;
    old.Add(105, "No Choice");
    ASSERT_EQ(datafile::SaveChoiceLists(history, old), 0);
    store::testing::RecordBuffer buffer{};
    ASSERT_EQ(store::OpenTableAndIndex(dir / "PLANTS.DBF", buffer, {}).code, 0);
    THistoryBlock updated = old;
    AddFieldChoices(updated, [](std::int64_t) {});
    ASSERT_EQ(updated.Entries(200).size(), 2u);
    for (const platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
        for (std::uint64_t k = 1;; ++k) {
            THistoryBlock block = old;
            platform::DosCode saved = 0;
            bool fired = false;
            {
                platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
                AddFieldChoices(block, [](std::int64_t) {});
                saved = datafile::SaveChoiceLists(history, block);
                fired = plan.Fired();
            }
            THistoryBlock loaded;
            ASSERT_EQ(datafile::LoadChoiceLists(history, loaded), datafile::ChoiceListsLoad::Loaded) << k;
            if (saved == 0) {
                EXPECT_EQ(loaded.Image(), updated.Image()) << k;
                ASSERT_EQ(datafile::SaveChoiceLists(history, old), 0);
            } else {
                EXPECT_EQ(loaded.Image(), old.Image()) << k;  // the failure leaves the old file
            }
            if (!fired) break;
        }
    }
    store::table::ResetTableLayer();
}

}  // namespace
}  // namespace editing::testing
