#include "store/index/key_check.h"

#include <atomic>

#include "platform/parallel_read.h"
#include "store/index/open_check.h"
#include "store/index/record_keys.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store::index {

namespace {

// The pass for a key made from the raw record: the table is read and the keys made by
// several threads at once, each writing the fingerprints of its own records.
Status FingerprintRawRecordKeys(std::int32_t records, std::size_t keyLength, const RawRecordKeyMaker& keyOf,
                                RecordKeyFingerprints* out) {
    const std::size_t recordLength = store::table::CurrentLayout().recordLength;
    std::atomic<std::uint64_t> sum{0};
    std::atomic<bool> otherLength{false};
    const store::table::TableCode rc = store::table::VisitRawRecords(
        platform::PassThreads(), [&](store::table::RecordNumber first, store::table::RecordNumber count, const std::uint8_t* raw) {
            std::string key;
            std::uint64_t blockSum = 0;
            for (store::table::RecordNumber i = 0; i < count && first + i <= records; ++i, raw += recordLength) {
                const auto record = static_cast<std::int32_t>(first + i);
                keyOf(record, raw, &key);
                if (key.size() != keyLength) {
                    otherLength = true;
                    return;
                }
                blockSum += RecordKeyFingerprint(record, key);
            }
            sum += blockSum;
        });
    out->sum = sum;
    out->comparable = !otherLength;
    if (rc != 0) return Fail(rc, store::table::ErrorMessage());
    return Ok();
}

}  // namespace

Status FingerprintRecordKeys(std::int32_t records, std::size_t keyLength, const KeyMaker& keyMaker,
                             const KeyOptions& options, RecordKeyFingerprints* out) {
    if (const RawRecordKeyMaker keyOf = RawRecordKeys(keyMaker, options)) {
        return FingerprintRawRecordKeys(records, keyLength, keyOf, out);
    }
    const store::table::RecordNumber remembered = store::table::RecNo();
    const KeySupplier keys = RecordKeys(keyMaker, options);
    out->sum = 0;
    out->comparable = true;
    std::string key;
    Status result = Ok();
    for (std::int32_t record = 1; record <= records; ++record) {
        if (Status s = keys(record, &key); !s.ok()) {
            result = s;
            break;
        }
        if (key.size() != keyLength) {
            out->comparable = false;
            break;
        }
        out->sum += RecordKeyFingerprint(record, key);
    }
    // A key maker that reads the record buffer has moved the table: back to where it was.
    if (store::table::RecNo() != remembered && remembered >= 1 && remembered <= store::table::RecCount()) {
        (void)store::table::LoadRecordQuietly(remembered);  // the pass's own result is the one to give
    }
    return result;
}

Status KeysMatchRecords(std::uint64_t indexKeySum, const RecordKeyFingerprints& records, const std::string& name) {
    if (records.comparable && indexKeySum != records.sum) {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(name, "Key does not match its record"));
    }
    return Ok();
}

}  // namespace store::index
