// Crash safety of the writers that touch the name index: every file operation k of a
// change is made to fail in turn (once, and from then on as a full disk or a kill would),
// with each code that changes what a writer does (a disk write fault, a write cut short by
// a full disk, access denied, a file that exists),
// the data file is closed, and it is opened again the way the program opens it. It must
// open, keep every record it had, and find each live record through its index by name
// (the index is valid or rebuilt at that open); the index lists no record twice. Changes
// stop at their first failure, as the program's commands do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/codepage.h"
#include "platform/fault.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/plant_fixture.h"
#include "support/swept_faults.h"
#include "support/temp_dir.h"

namespace store::testing {
namespace {

using Names = std::vector<std::string>;
namespace table = store::table;

const std::vector<PlantRow> kPlants = {
    {"Quercus alba"}, {"Acer rubrum"},      {"Betula nigra", "", "", "", true},
    {"Ilex opaca"},   {"Cornus florida"},   {"Fagus grandifolia", "", "", "", true},
};
const Names kLiveNames = {"Quercus alba", "Acer rubrum", "Ilex opaca", "Cornus florida"};

class IndexFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        table::ResetTableLayer();
        WritePlantTable(TablePath(), kPlants);
        ASSERT_EQ(Open().code, 0) << table::ErrorMessage();
        table::CloseDatabases();
        tableBytes_ = dir.ReadFile("PLANTS.DBF");
        indexBytes_ = dir.ReadFile("PLANTS.IND");
    }
    void TearDown() override { table::ResetTableLayer(); }

    std::string TablePath() const { return dir / "PLANTS.DBF"; }
    std::string IndexPath() const { return dir / "PLANTS.IND"; }
    OpenedTable Open() { return OpenTableAndIndex(TablePath(), buffer, [](bool) {}); }

    // Calls visit on each record from the top to the end, in the current order.
    static void VisitEachRecord(const std::function<void()>& visit) {
        EXPECT_EQ(table::GoTop(), 0);
        while (!table::dEOF()) {
            visit();
            if (table::SKIP(1)) break;  // a failing SKIP would otherwise never reach the end
        }
    }

    // The live names in record order, read with the table alone.
    Names LiveNamesInFile() {
        Names names;
        EXPECT_EQ(table::USE(TablePath(), buffer.data(), buffer.size()), 0) << table::ErrorMessage();
        table::SetDeleted(false);
        VisitEachRecord([&] {
            if (!table::Deleted()) names.push_back(TrimmedRight(table::FieldText(kNameField)));
        });
        table::CloseDatabases();
        return names;
    }

    // Opens the data file as the program does and finds every live record by its name.
    void ExpectEveryRecordFoundThroughTheIndex(const Names& live) {
        const OpenedTable opened = Open();
        ASSERT_EQ(opened.code, 0) << table::ErrorMessage();
        for (const std::string& name : live) {
            ASSERT_EQ(store::index::FIND(platform::UpCaseText(name)), 0) << name;
            EXPECT_TRUE(store::index::Found()) << name;
            EXPECT_EQ(TrimmedRight(table::FieldText(kNameField)), name);
        }
        std::size_t listed = 0;
        VisitEachRecord([&] { ++listed; });
        EXPECT_EQ(listed, live.size()) << "the index lists a record twice or one that is gone";
        table::CloseDatabases();
    }

    // Runs `change` on the open data file with the k-th file operation failing, for every
    // k until the change runs through without reaching k; `check` judges the live names.
    void ForEveryFailure(const std::function<void()>& change, const std::function<void(const Names&)>& check) {
        for (const testing_support::SweptFault& fault : testing_support::kSweptFaults) {
            for (const platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
                ForEveryOperation(fault, mode, change, check);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }

    void ForEveryOperation(const testing_support::SweptFault& fault, platform::FaultMode mode,
                           const std::function<void()>& change, const std::function<void(const Names&)>& check) {
        for (std::uint64_t k = 1;; ++k) {
            SCOPED_TRACE(::testing::Message()
                         << "operation " << k << (mode == platform::FaultMode::Once ? " once" : " on") << ", code "
                         << fault.code << (fault.write == platform::FaultWrite::Short ? " short" : ""));
            table::ResetTableLayer();
            dir.WriteFile("PLANTS.DBF", tableBytes_);
            dir.WriteFile("PLANTS.IND", indexBytes_);
            ASSERT_EQ(Open().code, 0) << table::ErrorMessage();
            table::SetWriteThrough(writeThrough);
            bool fired = false;
            {
                ErrorHaltOff halt;
                platform::FaultPlan plan(k, fault.code, mode, fault.write);
                change();
                table::CloseDatabases();  // closing writes too, and may fail as well
                fired = plan.Fired();
            }
            table::ResetTableLayer();
            const Names live = LiveNamesInFile();
            check(live);
            ExpectEveryRecordFoundThroughTheIndex(live);
            if (::testing::Test::HasFatalFailure() || !fired) return;
            ASSERT_LT(k, 1000u) << "the change never ends";
        }
    }

    // False when the Append failed; the check judges what reached the file.
    static bool AppendPlant(const std::string& name) {
        if (table::ClearRecord()) return false;
        table::CurrentRecord().SetFieldText(kNameField, name);
        return table::Append() == 0;
    }

    testing_support::TempDir dir;
    RecordBuffer buffer{};
    bool writeThrough = true;  // as the program runs

private:
    std::string tableBytes_;
    std::string indexBytes_;
};

void ExpectUnchanged(const Names& live) { EXPECT_EQ(live, kLiveNames); }

// With write-through off as well: the index then holds its node writes in memory until
// the commit (FlushDbf) writes them out, and the close writes its header.
TEST_F(IndexFaultTest, AppendWithTheIndexOpenKeepsEveryRecordReachable) {
    const Names added = {"Tilia cordata", "Magnolia virginiana", "Nyssa sylvatica"};
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through ? "write-through" : "one commit");
        writeThrough = through;
        bool committed = false;
        ForEveryFailure(
            [&] {
                committed = false;
                for (const std::string& name : added) {
                    if (!AppendPlant(name)) return;
                }
                committed = table::FlushDbf() == 0;
            },
            [&](const Names& live) {
                if (committed) {
                    EXPECT_EQ(live.size(), kLiveNames.size() + added.size()) << "a committed record is lost";
                }
                ASSERT_GE(live.size(), kLiveNames.size());
                ASSERT_LE(live.size(), kLiveNames.size() + added.size());
                EXPECT_TRUE(std::equal(kLiveNames.begin(), kLiveNames.end(), live.begin()));
                EXPECT_TRUE(std::equal(live.begin() + static_cast<std::ptrdiff_t>(kLiveNames.size()), live.end(),
                                       added.begin()));
            });
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST_F(IndexFaultTest, ReplaceAndDeleteWithTheIndexOpenChangeOnlyTheirRecord) {
    ForEveryFailure(
        [&] {
            if (store::index::FIND("ACER RUBRUM") || !store::index::Found()) return;
            table::CurrentRecord().SetFieldText(kNameField, "Acer saccharum");
            if (table::Replace() || store::index::FIND("ILEX OPACA") || !store::index::Found()) return;
            (void)table::DeleteRec();  // whatever it returns, the check judges the file
        },
        [](const Names& live) {
            Names expected = kLiveNames;
            if (live.size() > 1 && live[1] == "Acer saccharum") expected[1] = "Acer saccharum";
            if (live.size() < expected.size()) expected.erase(expected.begin() + 2);  // Ilex opaca deleted
            EXPECT_EQ(live, expected);
        });
}

TEST_F(IndexFaultTest, IndexBuildsLeaveAWholeIndexOrTheOldOne) {
    ForEveryFailure([&] { (void)BuildPlantIndex(IndexPath()); }, ExpectUnchanged);
    ForEveryFailure([&] { (void)store::index::REINDEX(); }, ExpectUnchanged);
}

TEST_F(IndexFaultTest, TheRebuildAtOpenLeavesAUsableDataFile) {
    ForEveryFailure(
        [&] {
            table::CloseDatabases();
            std::filesystem::remove(IndexPath());
            (void)Open();
        },
        ExpectUnchanged);
}

}  // namespace
}  // namespace store::testing
