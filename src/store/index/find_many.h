// Many lookups at once on an open index tree, for a batch of listed names: records[i] is
// what IndexTree::FirstRecord gives for key i (the record of the first key in key order
// that starts with it, 0 without one; deleted records are not passed over).
// keyOf(i) makes key i in stored form; it runs on the lookup threads, so it may only read
// what does not change meanwhile. The keys are shared out over up to `threads` threads,
// which descend the tree where its nodes lie (the map, the held node writes) and change
// nothing; a key whose descent needs a node read from the file, or meets a damaged or
// cut-off node, is looked up again on the calling thread, which reports what is wrong.
// Without a map every key is looked up on the calling thread. Nothing else may use the
// tree meanwhile; its position stays.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "store/index/index_tree.h"
#include "store/index/status.h"
#include "store/table/dbf_layout.h"

namespace store::index {

using KeyOf = std::function<std::string(std::size_t i)>;

Status FindMany(IndexTree& tree, const KeyOf& keyOf, std::span<store::table::RecordNumber> records,
                unsigned threads);

}  // namespace store::index
