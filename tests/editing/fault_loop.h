// Fail-at-operation-k loops over a writer of the data file. Each run starts from the same
// PLANTS.DBF and PLANTS.IND, opens them as the program does (error halting on, write-
// through on) with a fatal handler that keeps the message instead of ending the process,
// arms the fault seam at operation k (once, or from then on) and runs the writer; k grows
// until a run sees no failure. After every run the files are closed and opened again (the
// index rebuilt when it does not pass its check) and the check demands:
//   - a failure that the writer did not overcome was reported (a message);
//   - every record is as it was before the writer or as the writer leaves it, and every
//     record not marked deleted is found through the index under its name;
//   - the run without a failure leaves exactly the writer's result.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/plant_fixture.h"
#include "store/table/layer_state.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace editing::testing {

// A record as the file holds it: the deleted flag, then the 30 fields trimmed on the right.
using PlantImage = std::vector<std::string>;
using TableImage = std::vector<PlantImage>;

class FaultLoop : public ::testing::Test {
protected:
    void SetUp() override { store::table::ResetTableLayer(); }
    void TearDown() override { store::table::ResetTableLayer(); }

    // The table every run starts from, with its index.
    void Start(const std::vector<store::testing::PlantRow>& rows) {
        store::testing::WritePlantTable(dir_ / "START.DBF", rows);
        ASSERT_TRUE(OpenTable("START.DBF"));
        store::ErrorHaltOff reading;
        before_ = Image();
        store::table::CloseDatabases();
    }

    // Runs writer under faults at every operation k, in both modes; after: the result of a
    // run without a failure. partial: a failed run may leave some records changed and
    // others not (a writer of many records), else all or none.
    void Loop(const std::function<void()>& writer, const TableImage& after, bool partial = false) {
        for (const platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
            for (std::uint64_t k = 1;; ++k) {
                SCOPED_TRACE(::testing::Message()
                             << "fail at " << k << (mode == platform::FaultMode::Once ? " once" : " on"));
                if (!RunFailingAt(k, mode, writer, after, partial)) break;
                ASSERT_LT(k, 10000u) << "the writer never ends";
            }
        }
    }

    // The table's records in physical order, through the selected work area.
    static TableImage Image() {
        TableImage image;
        const bool filtered = store::table::DeletedFilterOn();
        store::table::SetDeleted(false);
        for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
            EXPECT_EQ(store::table::GO(n), 0);
            PlantImage plant{store::table::Deleted() ? "*" : " "};
            for (int f = 1; f <= store::kPlantFieldCount; ++f) {
                plant.push_back(store::testing::TrimmedRight(store::table::FieldText(f)));
            }
            image.push_back(plant);
        }
        store::table::SetDeleted(filtered);
        return image;
    }
    const TableImage& Before() const { return before_; }
    // Demands that every run leaves an index that opens without a rebuild.
    void RequireIndexKept() { requireIndexKept_ = true; }
    const std::string& Path() const { return path_; }

    testing_support::TempDir dir_;

private:
    bool OpenTable(const std::string& name) {
        path_ = dir_ / name;
        const store::OpenedTable opened = store::OpenTableAndIndex(path_, buffer_, {});
        EXPECT_EQ(opened.code, 0) << store::table::ErrorMessage();
        indexRebuilt_ = opened.indexRebuilt;
        return opened.code == 0;
    }

    // One run; true when the fault seam made an operation fail.
    bool RunFailingAt(std::uint64_t k, platform::FaultMode mode, const std::function<void()>& writer,
                      const TableImage& after, bool partial) {
        std::filesystem::copy_file(dir_ / "START.DBF", dir_ / "PLANTS.DBF",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dir_ / "START.IND", dir_ / "PLANTS.IND",
                                   std::filesystem::copy_options::overwrite_existing);
        store::table::SetWriteThrough(true);
        if (!OpenTable("PLANTS.DBF")) return false;
        std::vector<std::string> messages;
        store::table::SetFatalHandler(
            [&messages](store::table::TableCode, std::string message) { messages.push_back(std::move(message)); });
        bool fired = false;
        {
            platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
            writer();
            fired = plan.Fired();
        }
        store::table::SetFatalHandler({});
        store::table::CloseDatabases();
        store::table::ClearErrorCode();
        if (!OpenTable("PLANTS.DBF")) return fired;
        store::ErrorHaltOff checking;  // a fault the reopening finds is the test's to report
        EXPECT_FALSE(requireIndexKept_ && indexRebuilt_) << "the index had to be rebuilt";
        const TableImage image = Image();
        CheckReachable(image);
        if (!fired || messages.empty()) {
            EXPECT_EQ(image, after) << "a run without a reported failure must complete";
        } else if (partial) {
            CheckEachRecordBeforeOrAfter(image, after);
        } else {
            EXPECT_TRUE(image == before_ || image == after) << messages.front();
        }
        store::table::CloseDatabases();
        return fired;
    }

    void CheckEachRecordBeforeOrAfter(const TableImage& image, const TableImage& after) const {
        ASSERT_TRUE(image.size() == before_.size() || image.size() == after.size());
        for (std::size_t i = 0; i < image.size(); ++i) {
            const bool asBefore = i < before_.size() && image[i] == before_[i];
            const bool asAfter = i < after.size() && image[i] == after[i];
            EXPECT_TRUE(asBefore || asAfter) << "record " << i + 1 << ": " << image[i][1];
        }
    }

    static void CheckReachable(const TableImage& image) {
        store::table::SetDeleted(true);
        for (const PlantImage& plant : image) {
            if (plant[0] == "*") continue;
            ASSERT_EQ(store::index::FIND(UpperName(plant[1])), 0);
            EXPECT_TRUE(store::index::Found()) << plant[1] << " is not reachable through the index";
        }
    }
    static std::string UpperName(const std::string& name) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }

    store::testing::RecordBuffer buffer_{};
    std::string path_;
    TableImage before_;
    bool indexRebuilt_ = false;
    bool requireIndexKept_ = false;
};

}  // namespace editing::testing
