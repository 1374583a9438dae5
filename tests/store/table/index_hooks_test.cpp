// The contract between a work area and its index: a fake index that keeps its own key
// order and records every call shows when the table calls what.
#include "store/table/index_hooks.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

using Names = std::vector<std::string>;

// Orders records by the record numbers in `order`, as a real index orders them by key.
class FakeIndex : public IndexHooks {
public:
    // The log is borrowed and must outlive the index. It belongs to the fixture, so a test can
    // still read it after the table has closed and dropped the index.
    FakeIndex(std::vector<RecordNumber> order, std::vector<std::string>* log) : order_(std::move(order)), log_(log) {}

    RecordNumber FirstRecord() override { return Log("First"), At(pos_ = 0); }
    // With an empty order pos_ becomes -1, and At turns that into 0, the answer for "no record".
    RecordNumber LastRecord() override { return Log("Last"), At(pos_ = static_cast<int>(order_.size()) - 1); }
    RecordNumber NextRecord() override {
        Log("Next");
        // At the end the position stays on the last entry and 0 is returned. PreviousRecord does
        // the same at the front.
        if (pos_ + 1 >= static_cast<int>(order_.size())) return 0;
        return At(++pos_);
    }
    RecordNumber PreviousRecord() override {
        Log("Prev");
        if (pos_ <= 0) return 0;
        return At(--pos_);
    }
    void SyncToRecord(RecordNumber recNo) override {
        Log("Sync " + std::to_string(recNo));
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (order_[i] == recNo) pos_ = static_cast<int>(i);
        }
    }
    void PositionAtEnd() override { Log("End"); }
    // RecNo() is read at the moment of the call, so the log also proves that the table had already
    // moved to the record when it asked for the keys.
    void CaptureKeys() override { Log("Capture " + std::to_string(RecNo())); }
    void AddKeys() override {
        Log("Add " + std::to_string(RecNo()));
        order_.insert(order_.begin(), RecNo());  // the new record sorts first
    }
    void UpdateKeys() override {
        // Logs the first letter of the name in the record buffer, which shows that the new
        // contents are in place when the hook runs.
        Log("Update " + CurrentRecord().FieldText(1).substr(0, 1));
        // The hook returns nothing, so a failure reaches the table through the layer's error
        // state. Replace has to look there before it goes on.
        if (failUpdate) ReportError(kInternalError, "Stored Key x not found.");
    }
    void Flush() override { Log("Flush"); }
    // The count logged here shows whether the table already has its packed size when the index is
    // rebuilt.
    void Reindex() override { Log("Reindex " + std::to_string(RecCount())); }
    void Close() override { Log("Close"); }

    bool failUpdate = false;

private:
    RecordNumber At(int pos) const { return pos >= 0 && pos < static_cast<int>(order_.size()) ? order_[static_cast<std::size_t>(pos)] : 0; }
    void Log(const std::string& call) { log_->push_back(call); }
    std::vector<RecordNumber> order_;
    int pos_ = 0;
    std::vector<std::string>* log_;
};

class IndexHooksTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        MakeSmallTable("t", {"c", "*a", "d", "b"});
        // Records 2, 4, 1, 3 hold a, b, c, d, so index order and physical order differ and cannot
        // be confused.
        auto index = std::make_unique<FakeIndex>(std::vector<RecordNumber>{2, 4, 1, 3}, &log);
        fake = index.get();
        // The table layer takes ownership here. The plain pointer in fake may be used only while
        // the index stays alive.
        AttachIndexHooks(std::move(index));
        // Drops any calls made during setup, so that each test starts with an empty log.
        log.clear();
    }
    std::vector<std::string> log;
    FakeIndex* fake = nullptr;
};

TEST_F(IndexHooksTest, TheIndexOrderDrivesTopBottomAndSkip) {
    EXPECT_EQ(VisitedNames(), (Names{"a", "b", "c", "d"}));
    SetDeleted(true);
    log.clear();
    ASSERT_EQ(GoTop(), 0);
    EXPECT_EQ(Name(), "b");
    EXPECT_EQ(log, (Names{"First", "Next", "Capture 4"}));  // passes the deleted "a"
    log.clear();
    ASSERT_EQ(GoBottom(), 0);
    ASSERT_EQ(SKIP(-1), 0);
    EXPECT_EQ(Name(), "c");
    EXPECT_EQ(log, (Names{"Last", "Capture 3", "Prev", "Capture 1"}));
    log.clear();
    ASSERT_EQ(SKIP(2), 0);
    EXPECT_TRUE(dEOF());
    // From "c" the first step reaches "d" and the second gets 0. The table then stands at position
    // 5, one past its four records, and keys are captured there too.
    EXPECT_EQ(log, (Names{"Next", "Next", "End", "Capture 5"}));
    log.clear();
    ASSERT_EQ(SKIP(-9), 0);
    EXPECT_EQ(Name(), "b");
    EXPECT_TRUE(dBOF());
    // Coming from the end, the walk passes records 3, 1, 4 and the deleted 2 before it gets 0.
    // Sync 4 then brings the index back to the first visible record, or it would stay on the
    // hidden one.
    EXPECT_EQ(log, (Names{"Last", "Prev", "Prev", "Prev", "Prev", "Sync 4", "Capture 4"}));
}

TEST_F(IndexHooksTest, CallsAroundGoAppendReplacePackAndClose) {
    ASSERT_EQ(GO(3), 0);
    EXPECT_EQ(log, (Names{"Sync 3", "Capture 3"}));
    log.clear();
    ASSERT_EQ(ClearRecord(), 0);
    View().SetFieldText(1, "e");
    ASSERT_EQ(Append(), 0);
    EXPECT_EQ(log, (Names{"Add 5", "Capture 5"}));
    EXPECT_EQ(VisitedNames().front(), "e");
    log.clear();
    ASSERT_EQ(FlushDbf(), 0);
    EXPECT_EQ(log, (Names{"Flush"}));
    log.clear();
    ASSERT_EQ(GO(1), 0);
    View().SetFieldText(1, "f");
    ASSERT_EQ(Replace(), 0);
    // Keys are captured a second time after the update, because the record's contents have changed
    // since the first capture.
    EXPECT_EQ(log, (Names{"Sync 1", "Capture 1", "Update f", "Capture 1"}));
    log.clear();
    ASSERT_EQ(Pack(), 0);
    // Five records less the deleted "a" leave 4. The index is rebuilt once and not told of single
    // records.
    EXPECT_EQ(log, (Names{"Reindex 4"}));
    log.clear();
    ASSERT_EQ(LOCATE("NAME", "d"), 0);
    // LOCATE passes record 1 without calling a hook and tells the index only where it ended. After
    // Pack "d" has moved from record 3 to 2.
    EXPECT_EQ(log, (Names{"Sync 2", "Capture 2"}));
    log.clear();
    ASSERT_EQ(USE("", nullptr, 0), 0);
    EXPECT_EQ(log, (Names{"Close"}));
}

TEST_F(IndexHooksTest, AnIndexErrorStopsTheOperation) {
    fake->failUpdate = true;
    ASSERT_EQ(GO(1), 0);
    log.clear();
    EXPECT_EQ(Replace(), kInternalError);
    EXPECT_EQ(log, (Names{"Update c"}));  // no CaptureKeys after the failure
    EXPECT_EQ(ErrorMessage(), "Stored Key x not found.");
}

TEST_F(IndexHooksTest, QuietLoadsCallNoHook) {
    ASSERT_EQ(LoadRecordQuietly(4), 0);
    EXPECT_EQ(Name(), "b");
    PositionPastEnd();
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(log.empty());
    // The detached index comes back as an owning pointer that is a temporary here, so the object
    // is destroyed at the end of this statement and fake must not be followed afterwards.
    EXPECT_EQ(DetachIndexHooks().get(), fake);
    EXPECT_EQ(AttachedIndexHooks(), nullptr);
    EXPECT_EQ(VisitedNames(), (Names{"c", "a", "d", "b"}));  // physical order again
}

}  // namespace
}  // namespace store::table::testing
