#include "interchange/export_listed_records.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "platform/parallel_read.h"
#include "store/data_file_table.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::RecordNumber;
using store::table::TableCode;

// The whole table is read when the batch names at least one in this many of its records:
// reading one by one costs a call of about a microsecond per record, reading all of them in
// blocks on several threads about a tenth of that for every record of the table.
constexpr RecordNumber kWholeTableShare = 8;

constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);

// Whether FIND passes over the record: deleted while deleted records are hidden (hiding
// read on the calling thread, before any reading thread starts).
bool HiddenDeleted(bool hiding, const std::uint8_t* raw) { return hiding && store::table::IsDeletedRecord(raw); }

}  // namespace

TableCode ListedRecords::Fetch(std::span<const std::string_view> names, RecordTaker& taker) {
    const std::size_t count = names.size();
    std::vector<RecordNumber> found(count, 0);
    if (TableCode rc = store::FindListedRecords(names, found)) return rc;
    records_.clear();
    slots_.assign(count, kNoRecord);
    const RecordNumber tableRecords = store::table::RecCount();
    const bool wholeTable = static_cast<RecordNumber>(count) * kWholeTableShare >= tableRecords;
    if (wholeTable) {
        // Slots in list order, one per distinct record, through a map from record to slot.
        slotOfRecord_.assign(static_cast<std::size_t>(tableRecords) + 1, kNoSlot);
        for (std::size_t i = 0; i < count; ++i) {
            const RecordNumber record = found[i];
            if (record == 0) continue;
            if (record < 0 || record > tableRecords) {  // a damaged index: reported as reading it would
                (void)store::table::PeekRawRecord(record);
                return store::table::ErrorCode();
            }
            std::uint32_t& slot = slotOfRecord_[static_cast<std::size_t>(record)];
            if (slot == kNoSlot) {
                slot = static_cast<std::uint32_t>(records_.size());
                records_.push_back(record);
            }
            slots_[i] = slot;
        }
    } else {
        // Slots in record order, so that the records are read in ascending order.
        std::vector<std::size_t> byRecord(count);
        std::iota(byRecord.begin(), byRecord.end(), std::size_t{0});
        std::sort(byRecord.begin(), byRecord.end(),
                  [&found](std::size_t a, std::size_t b) { return found[a] < found[b]; });
        for (const std::size_t i : byRecord) {
            if (found[i] == 0) continue;
            if (records_.empty() || records_.back() != found[i]) records_.push_back(found[i]);
            slots_[i] = records_.size() - 1;
        }
    }
    hidden_.assign(records_.size(), 0);
    taker.Expect(records_.size());
    const TableCode rc = wholeTable ? ReadWholeTable(taker) : ReadOneByOne(taker);
    slotOfRecord_ = {};
    if (rc != 0) return rc;
    return FindHiddenAgain(names, taker);
}

TableCode ListedRecords::ReadWholeTable(RecordTaker& taker) {
    const std::size_t recordLength = store::table::CurrentLayout().recordLength;
    const RecordNumber tableRecords = static_cast<RecordNumber>(slotOfRecord_.size()) - 1;
    const bool hiding = store::table::DeletedFilterOn();
    return store::table::VisitRawRecords(
        platform::PassThreads(), [&](RecordNumber first, RecordNumber n, const std::uint8_t* bytes) {
            std::vector<FoundRecord> group;
            const RecordNumber last = std::min(first + n - 1, tableRecords);
            for (RecordNumber record = first; record <= last; ++record) {
                const std::uint32_t slot = slotOfRecord_[static_cast<std::size_t>(record)];
                if (slot == kNoSlot) continue;
                const std::uint8_t* raw = bytes + static_cast<std::size_t>(record - first) * recordLength;
                if (HiddenDeleted(hiding, raw)) {
                    hidden_[slot] = 1;
                } else {
                    group.push_back({slot, raw});
                }
            }
            if (!group.empty()) taker.Take(group);
        });
}

TableCode ListedRecords::ReadOneByOne(RecordTaker& taker) {
    const bool hiding = store::table::DeletedFilterOn();
    for (std::size_t slot = 0; slot < records_.size(); ++slot) {
        const std::uint8_t* raw = store::table::PeekRawRecord(records_[slot]);
        if (raw == nullptr) return store::table::ErrorCode();
        if (HiddenDeleted(hiding, raw)) {
            hidden_[slot] = 1;
            continue;
        }
        const FoundRecord one{slot, raw};
        taker.Take({&one, 1});
    }
    return 0;
}

TableCode ListedRecords::FindHiddenAgain(std::span<const std::string_view> names, RecordTaker& taker) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (slots_[i] == kNoRecord || hidden_[slots_[i]] == 0) continue;
        RecordNumber record = 0;
        if (TableCode rc = store::FindListedRecord(names[i], &record)) return rc;
        slots_[i] = kNoRecord;
        if (record == 0) continue;
        const std::uint8_t* raw = store::table::PeekRawRecord(record);
        if (raw == nullptr) return store::table::ErrorCode();
        const FoundRecord again{records_.size(), raw};
        records_.push_back(record);
        taker.Expect(records_.size());
        taker.Take({&again, 1});
        slots_[i] = again.slot;
    }
    return 0;
}

}  // namespace interchange
