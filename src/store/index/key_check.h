// The keys of an index held against the table: the key of each record must be the key the
// key maker gives for that record. FingerprintRecordKeys makes every record's key in one
// pass over the records in physical order (it can run while the structural check walks the
// tree: it touches nothing of the index); KeysMatchRecords then compares them with the
// fingerprints the structural check took from the index.
// An index whose keys do not belong to the table — another table's index of the same
// size, a table changed elsewhere, the index a Replace left behind when it was cut short
// between the record and the key — is refused with kIndexCorrupted "Key does not match
// its record", so that the program rebuilds it. A key maker whose keys are not keyLength
// long is left to the open's own check, which reports it in its own words: the pass stops
// there and the comparison passes. The table stays on the record it was on.
#pragma once

#include <cstdint>
#include <string>

#include "store/index/key_transform.h"
#include "store/index/status.h"
#include "store/index/table_indexes.h"

namespace store::index {

struct RecordKeyFingerprints {
    std::uint64_t sum = 0;    // of RecordKeyFingerprint (open_check.h) over the records
    bool comparable = true;  // false when a key had another length
};

Status FingerprintRecordKeys(std::int32_t records, std::size_t keyLength, const KeyMaker& keyMaker,
                             const KeyOptions& options, RecordKeyFingerprints* out);

Status KeysMatchRecords(std::uint64_t indexKeySum, const RecordKeyFingerprints& records,
                        const std::string& name);

}  // namespace store::index
