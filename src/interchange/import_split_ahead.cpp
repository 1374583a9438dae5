/*
 * Passes blocks of text to one worker and filled records back, through two queues under one mutex
 * and one condition variable. Give fills blocks_, Work takes each block through Split into split_,
 * and Take empties that. A single worker and first-in, first-out queues keep the file's order,
 * which the reader needs because a line may run across two blocks.
 */
#include "interchange/import_split_ahead.h"

#include <system_error>
#include <utility>

#include "session/text.h"
#include "store/record_schema.h"
#include "store/table/record_view.h"

namespace interchange {
namespace {

// Sets the values in record (a copy of the cleared record) in field order, the plant name
// cut to its field's width and then trimmed.
void FillRecord(const DelimitedValues& values, store::table::RecordView record) {
    const auto nameWidth = static_cast<std::size_t>(record.Layout().fields[store::kNameField - 1].width);
    // Cutting comes before trimming: at width 5, "  Rosa" is cut to "  Ros" and stored as "Ros",
    // not "Rosa".
    record.SetFieldText(store::kNameField, session::TrimmedView(std::string_view(values[0]).substr(0, nameWidth)));
    for (std::size_t i = store::kNameField; i < values.size(); ++i) {
        record.SetFieldText(static_cast<int>(i + 1), values[i]);
    }
}

}  // namespace

SplitAhead::SplitAhead(char separator, bool utf8, const store::table::TableLayout& layout)
    : reader_(separator, utf8), layout_(layout), cleared_(layout.bufferSize) {
    // Must be done before the worker starts, since Split copies cleared_ for each record.
    store::table::RecordView(layout_, cleared_).Clear();
    try {
        worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
    } catch (const std::system_error&) {
        // No thread: Give splits each block itself.
    }
}

void SplitAhead::Give(std::string block) {
    if (!worker_.joinable()) {
        Records records;
        Split(block, records);
        split_.push_back(std::move(records));
        return;
    }
    const std::scoped_lock lock(mutex_);
    blocks_.push_back(std::move(block));
    changed_.notify_all();
}

const SplitAhead::Records& SplitAhead::Take() {
    std::unique_lock lock(mutex_);
    if (!taken_.records.empty()) spare_.push_back(std::move(taken_));
    // Give signals the same condition, so the wait tests split_ itself; with no block handed over
    // and untaken it would never end.
    changed_.wait(lock, [this] { return !split_.empty(); });
    taken_ = std::move(split_.front());
    split_.pop_front();
    return taken_;
}

void SplitAhead::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // After a stop request the wait still returns true while blocks are queued, so those are split
    // before the thread ends.
    while (changed_.wait(lock, stop, [this] { return !blocks_.empty(); })) {
        const std::string block = std::move(blocks_.front());
        blocks_.pop_front();
        Records records;
        if (!spare_.empty()) {
            records = std::move(spare_.back());
            spare_.pop_back();
        }
        // Splitting runs unlocked so that Give and Take are not held up by it; it touches neither
        // the queues nor spare_.
        lock.unlock();
        Split(block, records);
        lock.lock();
        split_.push_back(std::move(records));
        changed_.notify_all();
    }
}

void SplitAhead::Split(const std::string& block, Records& records) {
    records.size = 0;
    const RecordSink keep = [&](const DelimitedValues& values) {
        if (records.size == records.records.size()) records.records.emplace_back();
        Record& record = records.records[records.size++];
        record.buffer = cleared_;  // one copy, cheaper than clearing each field anew
        FillRecord(values, store::table::RecordView(layout_, record.buffer));
        // ReplacedValues is a running total: 3 after the record before and 5 now give this record
        // 2.
        record.replacedValues = reader_.ReplacedValues() - replacedBefore_;
        replacedBefore_ = reader_.ReplacedValues();
        return true;
    };
    (void)(block.empty() ? reader_.Finish(keep) : reader_.Feed(block, keep));
}

}  // namespace interchange
