#include "store/index/key_check.h"

#include "store/index/open_check.h"
#include "store/index/record_keys.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store::index {

Status CheckKeysMatchRecords(const std::vector<std::uint64_t>& keyOfRecord, std::size_t keyLength,
                             const KeyMaker& keyMaker, const KeyOptions& options, const std::string& name) {
    const store::table::RecordNumber remembered = store::table::RecNo();
    const KeySupplier keys = RecordKeys(keyMaker, options);
    std::string key;
    Status result = Ok();
    for (std::size_t record = 1; record < keyOfRecord.size() && result.ok(); ++record) {
        if (Status s = keys(static_cast<std::int32_t>(record), &key); !s.ok()) {
            result = s;
        } else if (key.size() != keyLength) {
            break;
        } else if (KeyFingerprint(key) != keyOfRecord[record]) {
            result = Fail(store::table::kIndexCorrupted, CorruptedMessage(name, "Key does not match its record"));
        }
    }
    // A key maker that reads the record buffer has moved the table: back to where it was.
    if (store::table::RecNo() != remembered && remembered >= 1 && remembered <= store::table::RecCount()) {
        (void)store::table::LoadRecordQuietly(remembered);  // the check's own result is the one to give
    }
    return result;
}

}  // namespace store::index
