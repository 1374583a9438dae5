#include "store/index/key_check.h"

#include "store/index/open_check.h"
#include "store/index/record_keys.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store::index {

Status FingerprintRecordKeys(std::int32_t records, std::size_t keyLength, const KeyMaker& keyMaker,
                             const KeyOptions& options, RecordKeyFingerprints* out) {
    const store::table::RecordNumber remembered = store::table::RecNo();
    const KeySupplier keys = RecordKeys(keyMaker, options);
    out->ofRecord.assign(static_cast<std::size_t>(records) + 1, 0);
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
        out->ofRecord[static_cast<std::size_t>(record)] = KeyFingerprint(key);
    }
    // A key maker that reads the record buffer has moved the table: back to where it was.
    if (store::table::RecNo() != remembered && remembered >= 1 && remembered <= store::table::RecCount()) {
        (void)store::table::LoadRecordQuietly(remembered);  // the pass's own result is the one to give
    }
    return result;
}

Status KeysMatchRecords(const std::vector<std::uint64_t>& keyOfRecord, const RecordKeyFingerprints& records,
                        const std::string& name) {
    if (records.comparable && keyOfRecord != records.ofRecord) {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(name, "Key does not match its record"));
    }
    return Ok();
}

}  // namespace store::index
