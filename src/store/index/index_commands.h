// The index operations the program calls on the selected work area. Each sets the table
// layer's error code (0 first) and returns it; errors go through the layer's reporting,
// so with error halting on they end the program.
//   SET_INDEX_TO  opens an index file in an order (1..16) with a key maker; options
//                 " NOCACHE", " SOUNDEX", " DESCENDING". A damaged, outdated or foreign
//                 file is refused, the slot stays empty. On success the table stands on
//                 the first visible record in key order of order 1.
//   FIND          positions order 1 and the table on the first visible record whose key
//                 starts with the text; Found() tells whether there was one. Without one
//                 the table is past its end.
//   FindRecord    the record FIND would stand on, found through order 1 and the records'
//                 stored bytes alone: the table, the index's position and Found() stay.
//                 *record is 0 when there is none. With RecordCheck::None no record is
//                 read: *record is the first entry's whose key starts with the text, deleted
//                 or not (the caller that reads it anyway tells a hidden one itself).
//   FindRecords   FindRecord with RecordCheck::None for many texts at once, textOf(i) giving
//                 text i (it runs on several threads): records[i] for text i, the lookups
//                 shared out over the program's threads (find_many.h).
//   KeyAfterCurrent  the key of the entry that follows the table's current record in
//                 order 1, read from the index alone: the table does not move, no record is
//                 read and FIND's Found() stays. *after tells what came of it: Key (the key
//                 as the key maker made it), Last (the current record's entry is the last
//                 one: SKIP(1) goes past the end) or CannotTell (no current record, the index
//                 not standing on it, or order 1 stores transformed keys, SOUNDEX or
//                 DESCENDING). Deleted records are not passed over, since telling one
//                 would mean reading it: with deleted records hidden, SKIP(1) stands on
//                 this entry's record or on a later one, so the key is the lowest key SKIP(1)
//                 can reach. After an error *after is CannotTell.
//   Index_On      writes a new index file for all records (deleted ones included) and
//                 leaves it closed; the old file is replaced only when the new one is whole.
//   BuildAndOpen  Index_On, then SET_INDEX_TO on the file just written, checking only its
//                 header: a tree and keys made a moment ago from the same key maker cannot
//                 fail the full checks, which cost as much as a second pass over the file.
//   REINDEX       rebuilds every open order and opens it again with its options, as
//                 BuildAndOpen does.
// The read cache beneath the node reads is always used: it never changes the file, so
// " NOCACHE" only decides what REINDEX passes on when it reopens the index.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "store/index/table_indexes.h"
#include "store/table/layer_state.h"

namespace store::index {

// The program's key maker: the first field (the plant name) upper-cased, then RecNo
// right-justified in 6 (see plant_key.h).
KeyMaker PlantKeyMaker();

[[nodiscard]] store::table::TableCode SET_INDEX_TO(const KeyMaker& keyMaker, std::string_view spec, int order);
[[nodiscard]] store::table::TableCode FIND(std::string_view key);
bool Found();
enum class RecordCheck { Visible, None };
[[nodiscard]] store::table::TableCode FindRecord(std::string_view text, store::table::RecordNumber* record,
                                                 RecordCheck check = RecordCheck::Visible);
[[nodiscard]] store::table::TableCode FindRecords(const std::function<std::string(std::size_t i)>& textOf,
                                                  std::span<store::table::RecordNumber> records);
enum class KeyAfter { Key, Last, CannotTell };
[[nodiscard]] store::table::TableCode KeyAfterCurrent(std::string* key, KeyAfter* after);
[[nodiscard]] store::table::TableCode Index_On(const KeyMaker& keyMaker, std::string_view spec);
[[nodiscard]] store::table::TableCode BuildAndOpen(const KeyMaker& keyMaker, std::string_view spec, int order);
[[nodiscard]] store::table::TableCode REINDEX();

}  // namespace store::index
