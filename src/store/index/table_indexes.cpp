/*
 * Keeps a table's open index orders in step with the table and answers its record movements from
 * them. The orders sit in numbered slots, and order 1 alone decides the record sequence: first,
 * last, next, previous and positioning on a given record go through its tree. Key maintenance
 * instead walks the open slots, building the key with the order's keyMaker and passing it to that
 * order's tree. For a changed record, CaptureKeys must run while the old values are still in
 * place, because UpdateKeys hands the stored key to the tree as the one to replace. Failures
 * travel as a Status until Report passes them to the table layer; record lookups then return 0.
 */
#include "store/index/table_indexes.h"

#include "platform/blanks.h"
#include "store/index/index_commands.h"
#include "store/index/key_transform.h"
#include "store/index/open_check.h"
#include "store/table/table.h"

namespace store::index {

namespace {

// Pads with blanks on the left and never cuts: 7 in width 3 gives two blanks and 7, while 1234
// stays four digits.
std::string RightJustified(std::size_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

// Null when no hooks are attached or when the attached ones are not a TableIndexes, so callers
// must test the result.
TableIndexes* SelectedIndexes() { return dynamic_cast<TableIndexes*>(store::table::AttachedIndexHooks()); }

store::table::TableCode Report(const Status& status) {
    if (status.ok()) return 0;
    return store::table::ReportError(status.code, status.message);
}

// Orders count from 1 and slots from 0. An out-of-range number and an empty slot both give
// nullptr; a returned pointer refers into the slot itself and must not be kept past CloseOrder.
OpenOrder* TableIndexes::Order(int order) {
    if (order < 1 || order > kOrderCount) return nullptr;
    auto& slot = orders_[static_cast<std::size_t>(order - 1)];
    return slot ? &*slot : nullptr;
}

void TableIndexes::Install(int order, OpenOrder opened) {
    orders_[static_cast<std::size_t>(order - 1)] = std::move(opened);
}

// Closing an empty slot succeeds. The number is not checked here, so it must be 1..kOrderCount.
Status TableIndexes::CloseOrder(int order) {
    auto& slot = orders_[static_cast<std::size_t>(order - 1)];
    if (!slot) return Ok();
    // The status is taken before the reset destroys the tree, and the slot is emptied even when
    // Close fails.
    Status status = slot->tree->Close();
    slot.reset();
    return status;
}

bool TableIndexes::HasAnyOrder() const {
    for (const auto& slot : orders_) {
        if (slot) return true;
    }
    return false;
}

Status KeyOfCurrent(const OpenOrder& order, std::string_view tag, std::string* key) {
    *key = order.keyMaker();
    // The options are applied before the length test, so it is the finished key that must match
    // the tree's key length.
    ApplyKeyOptions(order.spec.keys, key);
    if (key->size() == order.tree->KeyLength()) return Ok();
    std::string message = "Incorrect key length returned by user defined key maker.\r\nExpected Length= " +
                          RightJustified(order.tree->KeyLength(), 3) + "\r\nKey= [" + *key + "] " + order.spec.name;
    if (!tag.empty()) message += " " + std::string(tag);
    return Fail(store::table::kSizeMismatch, std::move(message));
}

// A record number handed to the table must name one of its records.
store::table::RecordNumber TableIndexes::Checked(const Status& status, std::int32_t record) const {
    if (!status.ok()) {
        Report(status);
        return 0;
    }
    // Record 0 passes as "no record" without a report. With 10 records, 10 is accepted and 11 is
    // reported as corruption.
    if (record < 0 || record > store::table::RecCount()) {
        // Reading orders_[0] relies on the callers having already found order 1 open.
        Report(Fail(store::table::kIndexCorrupted,
                    CorruptedMessage(orders_[0]->spec.name, "Record number out of range")));
        return 0;
    }
    return record;
}

store::table::RecordNumber TableIndexes::EndRecord(IndexTree::Toward toward, std::string_view where) {
    OpenOrder* primary = Order(1);
    if (primary == nullptr) {
        Report(Fail(store::table::kIndexNotOpen, "Index not open. " + std::string(where)));
        return 0;
    }
    std::int32_t record = 0;
    const Status status = primary->tree->End(toward, &record);
    return Checked(status, record);
}

store::table::RecordNumber TableIndexes::FirstRecord() { return EndRecord(IndexTree::Toward::First, "[GoTop/FindFirstRec]"); }

store::table::RecordNumber TableIndexes::LastRecord() { return EndRecord(IndexTree::Toward::Last, "[GoBottom/FindLastRec]"); }

// The record one key on, 0 past the end of the order.
store::table::RecordNumber TableIndexes::StepRecord(IndexTree::Toward toward) {
    OpenOrder* primary = Order(1);
    // Unlike EndRecord, stepping without a primary order gives 0 and reports nothing.
    if (primary == nullptr) return 0;
    std::int32_t record = 0;
    const Status status = primary->tree->Step(toward, &record);
    const bool pastEnd = toward == IndexTree::Toward::Last ? primary->tree->Eof() : primary->tree->Bof();
    // Only a successful step may end quietly at the edge; a failed one goes on to Checked, which
    // reports it.
    if (status.ok() && pastEnd) return 0;
    return Checked(status, record);
}

store::table::RecordNumber TableIndexes::NextRecord() { return StepRecord(IndexTree::Toward::Last); }

store::table::RecordNumber TableIndexes::PreviousRecord() { return StepRecord(IndexTree::Toward::First); }

void TableIndexes::SyncToRecord(store::table::RecordNumber recNo) {
    OpenOrder* primary = Order(1);
    if (primary == nullptr) return;
    if (recNo < 1 || recNo > store::table::RecCount()) {
        PositionAtEnd();
        return;
    }
    std::string key;
    // The key comes from keyMaker, which is not given recNo, so the table must already stand on
    // that record.
    if (Report(KeyOfCurrent(*primary, "[GO]", &key)) != 0) return;
    bool found = false;
    // Looking for the key alone first tells a missing key apart from a key that is present but not
    // paired with this record; the two get different messages.
    if (Report(primary->tree->Find(key, &found)) != 0) return;
    if (!found) {
        Report(Fail(store::table::kBadRecordPosition,
                    "Key: \"" + std::string(platform::TrimBlanksRight(key)) + "\" not in index: " + primary->spec.name + ". [GO]"));
        return;
    }
    if (Report(primary->tree->Seek(key, static_cast<std::int32_t>(recNo), &found)) != 0) return;
    if (!found) {
        Report(Fail(store::table::kBadRecordPosition, "Record with key: \"" +
                                                          std::string(platform::TrimBlanksRight(key)) +
                                                          "\" not in index: " + primary->spec.name + ". [GO]"));
    }
}

void TableIndexes::PositionAtEnd() {
    OpenOrder* primary = Order(1);
    if (primary == nullptr) return;
    std::int32_t record = 0;
    if (Report(primary->tree->Last(&record)) != 0) return;
    // Set after Last has succeeded, so the tree is on its last key and also marked as past the
    // end.
    primary->tree->SetEof(true);
}

void TableIndexes::CaptureKeys() {
    for (auto& slot : orders_) {
        if (!slot) continue;
        if (Report(KeyOfCurrent(*slot, "[REPLACE/APPEND]", &slot->storedKey)) != 0) return;
    }
}

void TableIndexes::AddKeys() {
    for (auto& slot : orders_) {
        if (!slot) continue;
        std::string key;
        if (Report(KeyOfCurrent(*slot, "", &key)) != 0) return;
        if (Report(slot->tree->AddKey(key, static_cast<std::int32_t>(store::table::RecNo()))) != 0) return;
    }
}

void TableIndexes::UpdateKeys() {
    for (auto& slot : orders_) {
        if (!slot) continue;
        std::string key;
        if (Report(KeyOfCurrent(*slot, "[REPLACE]", &key)) != 0) return;
        if (Report(slot->tree->ReplaceKey(slot->storedKey, key, static_cast<std::int32_t>(store::table::RecNo()))) != 0) return;
        // Reached only once the tree has taken the new key. After A becomes B, a following change
        // to C then replaces B, not A.
        slot->storedKey = key;
    }
}

void TableIndexes::Flush() {
    for (auto& slot : orders_) {
        if (slot && Report(slot->tree->Flush()) != 0) return;
    }
}

// A hook reports through the table layer, which reads ErrorCode() after the call.
void TableIndexes::Reindex() { (void)REINDEX(); }

// Every order is closed even when one fails; the first failure is reported.
void TableIndexes::Close() {
    Status first;
    for (int order = 1; order <= kOrderCount; ++order) {
        Status status = CloseOrder(order);
        // Once first holds a failure it is no longer overwritten: if orders 1 and 2 both fail,
        // order 1's status is kept.
        if (first.ok()) first = std::move(status);
    }
    Report(first);
}

}  // namespace store::index
