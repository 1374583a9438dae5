// Crash safety: every file operation k of Append, Replace, DeleteRec and Pack is made to
// fail in turn (once, and from then on as a full disk or a kill would), and the table is
// reopened. Its header must count only records that are in the file, every flag must be
// " " or "*", and no record that was in the table before must be lost or changed.
#include <filesystem>
#include <functional>
#include <map>

#include "platform/fault.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

constexpr std::size_t kHeader = 97;
constexpr std::size_t kRecord = 16;

struct Snapshot {
    std::vector<std::string> records;  // raw bytes of each counted record
};

class FaultTest : public TableTest {
protected:
    // The table as a fresh USE sees it, checked for consistency.
    Snapshot Reopen() {
        ResetTableLayer();
        SetErrorHalt(false);
        const std::string file = dir.ReadFile("t.DBF");
        EXPECT_GE(file.size(), kHeader);
        std::uint32_t count = 0;
        for (std::size_t i = 4; i-- > 0;) count = (count << 8) | static_cast<std::uint8_t>(file[4 + i]);
        EXPECT_LE(kHeader + count * kRecord, file.size()) << "header counts records that are not there";
        Snapshot s;
        for (std::uint32_t n = 0; n < count && kHeader + (n + 1) * kRecord <= file.size(); ++n) {
            s.records.push_back(file.substr(kHeader + n * kRecord, kRecord));
            EXPECT_TRUE(s.records.back()[0] == ' ' || s.records.back()[0] == '*');
        }
        EXPECT_EQ(USE(Path("t"), buffer.data(), buffer.size()), 0) << ErrorMessage();
        EXPECT_EQ(RecCount(), static_cast<RecordNumber>(count));
        return s;
    }

    // Runs `change` on a fresh table with the k-th file operation failing, for every k
    // until the change runs through without reaching k; returns each outcome.
    void ForEveryFailure(const std::function<void()>& change,
                         const std::function<void(const Snapshot& before, const Snapshot& after)>& check) {
        for (const platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
            for (std::uint64_t k = 1;; ++k) {
                MakeSmallTable("t", {"a", "*b", "c", "*d", "e", "f"});
                const Snapshot before = Reopen();
                bool fired = false;
                {
                    platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
                    change();
                    CloseDatabases();  // closing also writes, and may fail too
                    fired = plan.Fired();
                }
                check(before, Reopen());
                ResetTableLayer();
                SetErrorHalt(false);
                if (!fired) break;
                ASSERT_LT(k, 200u) << "the change never ends";
            }
        }
    }
};

TEST_F(FaultTest, AppendLosesNothingThatWasThere) {
    ForEveryFailure(
        [&] {
            for (int i = 0; i < 3; ++i) {
                if (ClearRecord()) return;
                View().SetFieldText(1, "new" + std::to_string(i));
                if (Append()) return;
            }
        },
        [](const Snapshot& before, const Snapshot& after) {
            ASSERT_GE(after.records.size(), before.records.size());
            ASSERT_LE(after.records.size(), before.records.size() + 3);
            for (std::size_t i = 0; i < before.records.size(); ++i) EXPECT_EQ(after.records[i], before.records[i]);
            for (std::size_t i = before.records.size(); i < after.records.size(); ++i) {
                EXPECT_EQ(after.records[i].substr(0, 5), " new" + std::to_string(i - before.records.size()));
            }
        });
}

TEST_F(FaultTest, ReplaceAndDeleteChangeOnlyTheirRecord) {
    ForEveryFailure(
        [&] {
            if (GO(3)) return;
            View().SetFieldText(1, "changed");
            if (Replace() || GO(5)) return;
            (void)DeleteRec();  // whatever it returns, the check judges the file
        },
        [](const Snapshot& before, const Snapshot& after) {
            ASSERT_EQ(after.records.size(), before.records.size());
            for (std::size_t i = 0; i < before.records.size(); ++i) {
                if (i == 2 && after.records[i] != before.records[i]) {
                    EXPECT_EQ(after.records[i].substr(0, 8), " changed");
                } else if (i == 4) {
                    EXPECT_EQ(after.records[i].substr(1), before.records[i].substr(1));
                } else {
                    EXPECT_EQ(after.records[i], before.records[i]);
                }
            }
        });
}

TEST_F(FaultTest, PackLeavesTheOldTableOrThePackedOne) {
    ForEveryFailure([&] { (void)Pack(); },  // whatever it returns, the check judges the file
                    [](const Snapshot& before, const Snapshot& after) {
                        std::vector<std::string> packed;
                        for (const std::string& r : before.records) {
                            if (r[0] != '*') packed.push_back(r);
                        }
                        EXPECT_TRUE(after.records == before.records || after.records == packed);
                    });
}

TEST_F(FaultTest, ADiskFullErrorIsReportedAs101WithTheFileName) {
    MakeSmallTable("t", {"a"});
    SetWriteThrough(true);
    platform::FaultPlan plan(1, platform::kDosWriteFault, platform::FaultMode::FromThenOn);
    ASSERT_EQ(ClearRecord(), 0);
    EXPECT_EQ(Append(), 101);
    EXPECT_EQ(ErrorMessage(), "File:  " + Path("t.DBF") + " [Replace/Append/PutDbfRecord]");
    EXPECT_EQ(RecCount(), 1);
    (void)GO(1);  // every file operation fails now, this read too; record 1 stays current
    EXPECT_EQ(DeleteRec(), 101);
    EXPECT_EQ(ErrorMessage(), "File:  " + Path("t.DBF") + " [DeleteRec/RecallRec]");
    EXPECT_FALSE(Deleted());
}

TEST_F(FaultTest, ACreateThatFailsLeavesNoTableBehind) {
    // Create, write, commit: a table cut short would open later as damaged (210). (Failing
    // every operation from then on would refuse the removal too, as no disk does.)
    for (std::uint64_t k = 1; k <= 3; ++k) {
        ResetTableLayer();
        SetErrorHalt(false);
        {
            platform::FaultPlan plan(k, platform::kDosWriteFault);
            EXPECT_NE(CreateDbf(Path("new.DBF"), kSmallFields), 0) << "operation " << k;
        }
        EXPECT_FALSE(std::filesystem::exists(Path("new.DBF"))) << "operation " << k;
    }
}

}  // namespace
}  // namespace store::table::testing
