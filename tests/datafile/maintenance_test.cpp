// Rebuild Index, Undelete Records and Pack File through the program's command table,
// headless: their questions, what reaches the file, and the Plant List.
#include <gtest/gtest.h>

#include <filesystem>

#include "editing/editing_fixture.h"
#include "platform/file_lock.h"
#include "store/table/layer_state.h"

namespace datafile {
namespace {

using editing::testing::Names;
using store::testing::PlantRow;

class Maintenance : public editing::testing::EditingFixture {
protected:
    // The fifth field marks a record as deleted, so "Bola tiru" is live and the other two are
    // deleted. The names are deliberately not in alphabetical order, which tells record order from
    // index order.
    void OpenWithDeleted() {
        OpenPlants({{"Bola tiru"}, {"Kanu velo", "", "", "", true}, {"Acer demo", "", "", "", true}});
    }
};

TEST_F(Maintenance, RebuildIndexAsksAndKeepsTheKeysOfDeletedRecords) {
    OpenWithDeleted();
    Command(session::cmRebuildIndex);
    EXPECT_TRUE(Has("Rebuild the index?"));
    S().Press(kbEsc);
    Command(session::cmRebuildIndex);
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Rebuilding index"));
    EXPECT_EQ(Listed(), Names{});
    Command(session::cmShowAllNames);
    // The deleted records have keys in the new index, but the filter hides them, so only the live
    // one is listed.
    EXPECT_EQ(Listed(), Names{"Bola tiru"});
    Command(session::cmUndelete);
    S().Press(kbEnter);
    // Had the rebuild skipped deleted records, the two recalled names would be missing from this
    // list.
    EXPECT_EQ(Listed(), (Names{"Acer demo", "Bola tiru", "Kanu velo"}));  // found through the new index
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Dir())) {
        EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
    }
}

TEST_F(Maintenance, UndeleteRecallsEveryDeletedRecordAndLeavesTheFilterOff) {
    OpenWithDeleted();
    List("Bola tiru");
    Command(session::cmUndelete);
    EXPECT_TRUE(Has("Undelete deleted records?"));
    S().Press(kbEsc);
    // Cancelling must leave the filter as it was; only a confirmed Undelete turns it off.
    EXPECT_TRUE(store::table::DeletedFilterOn());
    // These are the deleted names in record order, Kanu before Acer, whereas the Plant List sorts
    // by name.
    EXPECT_EQ(NamesOnDisk(true), (Names{"Kanu velo", "Acer demo"}));
    Command(session::cmUndelete);
    S().Press(kbEnter);
    EXPECT_EQ(NamesOnDisk(true), Names{});
    EXPECT_EQ(Listed(), (Names{"Acer demo", "Bola tiru", "Kanu velo"}));
    EXPECT_FALSE(store::table::DeletedFilterOn());
}

TEST_F(Maintenance, UndeleteWithoutDeletedRecordsChangesNothingButTheFilter) {
    OpenPlants({{"Bola tiru"}});
    // The comparison covers the whole file, header included, so an Undelete that finds nothing
    // must not write at all.
    const std::string before = dir_.ReadFile("PLANTS.DBF");
    Command(session::cmUndelete);
    S().Press(kbEnter);
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), before);
    EXPECT_EQ(Listed(), Names{});
    EXPECT_FALSE(store::table::DeletedFilterOn());
}

TEST_F(Maintenance, PackWarnsFirstAndOnlyTheSecondBoxCancels) {
    OpenWithDeleted();
    Command(session::cmPack);
    EXPECT_TRUE(Has("Packing will permanently remove all")) << S().Text();
    // The first box is only a warning, and closing it by any key leads on to the question, where
    // Esc does cancel.
    S().Press(kbEsc);  // does not cancel
    EXPECT_TRUE(Has("Pack the database?"));
    S().Press(kbEsc);
    std::uint32_t count = 0;
    OnDisk(&count);
    // The count still includes the two deleted records, so 3 shows that nothing was packed.
    EXPECT_EQ(count, 3u);

    Command(session::cmPack);
    S().Press(kbEnter);
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Packing data file"));
    EXPECT_EQ(NamesOnDisk(), Names{"Bola tiru"});
    OnDisk(&count);
    EXPECT_EQ(count, 1u);
    // Header, one record and the single end mark that closes a DBF file: the space of the removed
    // records has to be cut off, not just left uncounted.
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF").size(), store::kPlantHeaderLength + store::kPlantRecordLength + 1);
    EXPECT_TRUE(Has("Plant Record File Count: 1"));
    Command(session::cmShowAllNames);
    EXPECT_EQ(Listed(), Names{"Bola tiru"});
    // A lock belongs to the file it was taken on, so one held on the replaced table would not
    // protect its successor.
    platform::FileLock another;
    EXPECT_EQ(another.Take(dir_ / "PLANTS.DBF"), platform::FileLock::Result::HeldElsewhere)
        << "the packed file that replaced the table is locked too";
}

TEST_F(Maintenance, PackOfAFileWhoseRecordsAreAllDeletedLeavesAnEmptyTable) {
    OpenPlants({{"Bola tiru", "", "", "", true}});
    Command(session::cmPack);
    S().Press(kbEnter);
    S().Press(kbEnter);
    // Starts at 1 so that the 0 expected below can only come from the file.
    std::uint32_t count = 1;
    EXPECT_EQ(OnDisk(&count).size(), 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Has("Plant Record File Count: 0"));
    Command(session::cmAddRecord);  // the emptied file takes new records
    S().Type("Kanu velo");
    S().Press(kbAltA);
    S().Press(kbAltN);
    EXPECT_EQ(NamesOnDisk(), Names{"Kanu velo"});
}

}  // namespace
}  // namespace datafile
