// The keys of an index that passed its structural check, held against the table: the key
// of each record must be the key the key maker gives for that record. One pass over the
// records in physical order, against the fingerprints the structural check took.
// An index whose keys do not belong to the table — another table's index of the same
// size, a table changed elsewhere, the index a Replace left behind when it was cut short
// between the record and the key — is refused with kIndexCorrupted "Key does not match
// its record", so that the program rebuilds it. A key maker whose keys are not keyLength
// long is left to the open's own check, which reports it in its own words. The table stays on the record it was on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/index/key_transform.h"
#include "store/index/status.h"
#include "store/index/table_indexes.h"

namespace store::index {

Status CheckKeysMatchRecords(const std::vector<std::uint64_t>& keyOfRecord, std::size_t keyLength,
                             const KeyMaker& keyMaker, const KeyOptions& options, const std::string& name);

}  // namespace store::index
