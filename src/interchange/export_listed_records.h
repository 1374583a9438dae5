// The records that a batch of listed names leads to in the selected work area (the open data
// file with its name index), exactly those FIND of each upper-cased name would stand on, read
// without moving the table and without a FIND per name:
//  1. every name is looked up in the index alone, no record read, the lookups on several
//     threads (FindListedRecords);
//  2. the distinct records found are read once each, in record order: when they make up a
//     large share of the table, the whole table is read in large blocks on several threads
//     (VisitRawRecords), else record by record;
//  3. a record found that is deleted while deleted records are hidden is looked up again the
//     way FIND does (the first visible record whose name begins with the name).
// The records are handed to a RecordTaker: Expect(count) first, on the calling thread, with
// the number of records to come (numbered 0..count-1; called again with a larger count before
// step 3 adds some); then Take with groups of them, on the reading threads, so Take may only
// touch what belongs to the records it is given. Each record comes once and its bytes are
// valid only during the call. Afterwards SlotOf(i) is the number of the i-th name's record,
// kNoRecord for a name without one. The result is the table layer's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/table/dbf_layout.h"
#include "store/table/layer_state.h"

namespace interchange {

struct FoundRecord {
    std::size_t slot;
    const std::uint8_t* raw;
};

class RecordTaker {
public:
    virtual ~RecordTaker() = default;
    virtual void Expect(std::size_t records) = 0;
    virtual void Take(std::span<const FoundRecord> records) = 0;
};

class ListedRecords {
public:
    static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);

    [[nodiscard]] store::table::TableCode Fetch(std::span<const std::string_view> names, RecordTaker& taker);
    std::size_t SlotOf(std::size_t i) const { return slots_[i]; }

private:
    [[nodiscard]] store::table::TableCode ReadWholeTable(RecordTaker& taker);
    [[nodiscard]] store::table::TableCode ReadOneByOne(RecordTaker& taker);
    [[nodiscard]] store::table::TableCode FindHiddenAgain(std::span<const std::string_view> names, RecordTaker& taker);

    std::vector<store::table::RecordNumber> records_;  // per slot: its record number
    std::vector<std::size_t> slots_;  // per name: its record's slot
    std::vector<char> hidden_;  // per slot: found deleted while hidden
    std::vector<std::uint32_t> slotOfRecord_;  // per record, while the whole table is read
};

}  // namespace interchange
