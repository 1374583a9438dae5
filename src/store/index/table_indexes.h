// The open indexes of one work area (orders 1 to 16) and the table layer's calls into
// them. One TableIndexes is attached to a work area by the first SET_INDEX_TO there and
// detached when its last order closes. Order 1 drives navigation; the other orders are
// only kept up to date on Append and Replace.
//
// Each open order keeps its key maker (reads the record buffer and RecNo), its file name
// and options, and its stored key: the key the current record had when it was last
// positioned, which Replace uses to find the key to move.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/index/index_spec.h"
#include "store/index/index_tree.h"
#include "store/index/status.h"
#include "store/table/index_hooks.h"

namespace store::index {

inline constexpr int kOrderCount = 16;

// Builds the key of the record in the record buffer.
using KeyMaker = std::function<std::string()>;

struct OpenOrder {
    std::unique_ptr<IndexTree> tree;
    KeyMaker keyMaker;
    IndexSpec spec;  // name: the full path of the file
    std::string storedKey;
};

// The current record's key for an order, after its options; kSizeMismatch (with the
// operation's tag at the end of the message) when its length is not the index's.
Status KeyOfCurrent(const OpenOrder& order, std::string_view tag, std::string* key);

class TableIndexes final : public store::table::IndexHooks {
public:
    OpenOrder* Order(int order);  // 1..kOrderCount; nullptr when the slot is empty
    void Install(int order, OpenOrder opened);
    // Writes the header if changed and closes the file; the slot is empty afterwards
    // even when closing failed.
    Status CloseOrder(int order);
    bool HasAnyOrder() const;

    store::table::RecordNumber FirstRecord() override;
    store::table::RecordNumber LastRecord() override;
    store::table::RecordNumber NextRecord() override;
    store::table::RecordNumber PreviousRecord() override;
    void SyncToRecord(store::table::RecordNumber recNo) override;
    void PositionAtEnd() override;
    void CaptureKeys() override;
    void AddKeys() override;
    void UpdateKeys() override;
    void Flush() override;
    void Reindex() override;
    void Close() override;

private:
    store::table::RecordNumber Checked(const Status& status, std::int32_t record) const;
    store::table::RecordNumber EndRecord(IndexTree::Toward toward, std::string_view where);
    store::table::RecordNumber StepRecord(IndexTree::Toward toward);

    std::array<std::optional<OpenOrder>, kOrderCount> orders_;
};

// The indexes of the selected work area, or nullptr when none is attached.
TableIndexes* SelectedIndexes();

// Reports a failed status through the table layer (which may end the program with
// error halting on) and returns its code, like ReportError, for a caller to test or pass
// on; calling it only for the report is as good, so the result may be ignored.
store::table::TableCode Report(const Status& status);

}  // namespace store::index
