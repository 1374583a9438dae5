// The structural check an index file must pass before it is used. It walks the tree from
// node 1 in key order without recursion, reading the nodes where the NodeFile holds them
// (in place in its map). The file is refused when:
//   a reachable node's stored number is not its position, or its key length byte is not
//   the header's; a child link points outside the file or to a node whose parent field
//   does not name the linking node; a node is reached twice (a cycle);
//   the keys in walk order are not ascending; a record number is outside the table, appears
//   twice, or the number of keys is not the table's record count; the header's first or
//   last record is not the leftmost or rightmost node's; an empty index is not the
//   placeholder root alone.
// A refusal is error kIndexCorrupted "Index file corrupted. <name> (<reason>)."
// A file that passes gives the sum of the RecordKeyFingerprint of every (record, key) pair,
// taken on the walk, so that the keys can then be checked against the table in one pass
// over its records in physical order that sums the same way. That pass can be given
// as alongside: it runs on the calling thread while the tree is walked (on a second thread
// when the nodes are read in place, so the walk makes no file operation), and its failure
// is the result when the structure passed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/index/node_file.h"
#include "store/index/status.h"

namespace store::index {

Status CheckIndexStructure(NodeFile& file, const Header& header, std::int32_t tableRecords,
                           const std::string& name, std::uint64_t* keySum,
                           const std::function<Status()>& alongside = {});

// The fingerprint of record number `record` having `key`. Summed (mod 2^64) over the records
// 1..n, two ways of giving each of them a key have equal sums when every record has the
// same key in both, and different sums but for a chance of one in 2^64 otherwise. A sum
// can be taken in any order and in pieces, and holds a whole table in eight bytes.
std::uint64_t RecordKeyFingerprint(std::int32_t record, std::string_view key);

std::string CorruptedMessage(const std::string& name, std::string_view reason);

}  // namespace store::index
