#include "interchange/import_split_ahead.h"

#include <system_error>
#include <utility>

namespace interchange {

SplitAhead::SplitAhead(char separator, bool utf8) : reader_(separator, utf8) {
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
    changed_.wait(lock, [this] { return !split_.empty(); });
    taken_ = std::move(split_.front());
    split_.pop_front();
    return taken_;
}

void SplitAhead::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !blocks_.empty(); })) {
        const std::string block = std::move(blocks_.front());
        blocks_.pop_front();
        Records records;
        if (!spare_.empty()) {
            records = std::move(spare_.back());
            spare_.pop_back();
        }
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
        record.values = values;
        record.replacedValues = reader_.ReplacedValues() - replacedBefore_;
        replacedBefore_ = reader_.ReplacedValues();
        return true;
    };
    (void)(block.empty() ? reader_.Finish(keep) : reader_.Feed(block, keep));
}

}  // namespace interchange
