// The keys of the selected table's records, as an index build takes them.
//
// RecordKeys gives, for record n, MakeKey(options, key maker's key of record n). The key
// maker reads the record buffer and RecNo, so in general each record is loaded into the
// buffer first (the buffer and RecNo are left on the last record asked for). For the
// program's key maker (PlantKeyMaker) on a table whose first field is of type C, the same
// keys are made straight from the raw records, which the table reads in large blocks when
// they are asked for in physical order; the buffer and RecNo are then left alone.
#pragma once

#include "store/index/key_transform.h"
#include "store/index/sort_items.h"
#include "store/index/table_indexes.h"

namespace store::index {

KeySupplier RecordKeys(const KeyMaker& keyMaker, const KeyOptions& options);

// The same keys made from a raw record (record number, its bytes), where RecordKeys makes
// them so (the program's key maker, first field of type C); it touches no table state and
// may be called from several threads at once. Empty for any other key maker.
using RawRecordKeyMaker = std::function<void(std::int32_t record, const std::uint8_t* raw, std::string* key)>;
RawRecordKeyMaker RawRecordKeys(const KeyMaker& keyMaker, const KeyOptions& options);

// Every record's key at once, made from the raw records by several threads reading the
// table together, where RawRecordKeys can make them; empty otherwise. The table stays
// where it was.
AllKeysSupplier AllRecordKeys(const KeyMaker& keyMaker, const KeyOptions& options);

}  // namespace store::index
