// Pack, Rebuild Index and Undelete under the fault seam: every failure is reported, no
// record is lost, and a Rebuild Index that fails leaves the old index usable (the new one
// replaces it only when it is whole).
#include <gtest/gtest.h>

#include "datafile/maintenance.h"
#include "editing/fault_loop.h"

namespace datafile {
namespace {

using editing::testing::TableImage;

class MaintenanceFaults : public editing::testing::FaultLoop {
protected:
    void SetUp() override {
        FaultLoop::SetUp();
        Start({{"Bola tiru", "ruby"}, {"Kanu velo", "", "", "", true}, {"Acer demo"}, {"Ilex nova", "", "", "", true}});
    }
    TableImage Undeleted() const {
        TableImage after = Before();
        for (auto& plant : after) plant[0] = " ";
        return after;
    }
};

TEST_F(MaintenanceFaults, Pack) {
    TableImage after;
    for (const auto& plant : Before()) {
        if (plant[0] != "*") after.push_back(plant);
    }
    Loop([] { (void)store::table::Pack(); }, after);
}

TEST_F(MaintenanceFaults, RebuildIndexKeepsTheOldIndexUntilTheNewOneIsWhole) {
    RequireIndexKept();
    Loop([] { (void)store::index::REINDEX(); }, Before());
}

TEST_F(MaintenanceFaults, Undelete) {
    Loop([] { (void)RecallDeleted([](const std::string&) {}); }, Undeleted(), true);
}

}  // namespace
}  // namespace datafile
