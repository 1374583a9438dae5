// The history save with every file operation from the k-th on failing, as a full disk or
// a kill would, with each code that changes what it does (a write fault, a write cut short,
// access denied, a file that exists): the history file is the old one or the new one, whole, and never missing.
// (A temporary left behind is removed when the data file is next opened.)
#include <gtest/gtest.h>

#include "datafile/choice_lists_file.h"
#include "platform/fault.h"
#include "support/swept_faults.h"
#include "support/temp_dir.h"

namespace datafile {
namespace {

TEST(HistoryFaults, ASaveFailingFromAnyOperationOnKeepsTheOldFileOrWritesTheNewOne) {
    testing_support::TempDir dir;
    const std::string path = dir / "T.HST";
    THistoryBlock old;
    old.Add(105, "Tree");
    THistoryBlock changed;
    changed.Add(105, "Shrub");
    changed.Add(200, "Aceraceae");
    for (const testing_support::SweptFault& fault : testing_support::kSweptFaults) {
        for (std::uint64_t k = 1;; ++k) {
            ASSERT_EQ(SaveChoiceLists(path, old), 0);
            bool fired = false;
            {
                platform::FaultPlan plan(k, fault.code, platform::FaultMode::FromThenOn, fault.write);
                (void)SaveChoiceLists(path, changed);  // whatever it returns, the file is judged
                fired = plan.Fired();
            }
            const std::string saved = dir.ReadFile("T.HST");
            EXPECT_TRUE(saved == old.Image() || saved == changed.Image())
                << "operation " << k << ", code " << fault.code;
            if (!fired) break;
            ASSERT_LT(k, 50u) << "the save never ends";
        }
    }
}

}  // namespace
}  // namespace datafile
