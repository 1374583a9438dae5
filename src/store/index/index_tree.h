// One open index: the file's tree with a position on it (the current node), the header
// copy kept in memory, the BOF/EOF flags and the node freed by the last deletion.
//
// Keys passed in are in stored form (options applied) and at most key length long.
// Every loop is bounded by the file's node count and nothing recurses, so a damaged node
// read after the open check ends an operation with kIndexCorrupted (or kInternalError for
// an impossible link) instead of looping. The header reaches the file on Close (and after every change with
// write-through on). With write-through off, node writes are held in memory until Flush
// or Close (node_file.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "store/index/index_file_open.h"
#include "store/index/node_file.h"
#include "store/index/status.h"

namespace store::index {

class IndexTree {
public:
    // name: the full path used in messages; where: "DBF Area <n>, Order <m>" for the
    // message about a link to node 0.
    IndexTree(OpenedIndexFile opened, std::string name, std::string where);

    const std::string& Name() const { return name_; }
    std::size_t KeyLength() const { return header_.keyLength; }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    const Node& Current() const { return current_; }
    void SetEof(bool on) { eof_ = on; }
    void SetWriteThrough(bool on);
    // Whether the nodes are read in place from a map of the file (QuickFirstRecord's reads).
    bool Mapped() const { return file_->Mapped(); }

    // Where the tree stands (the current node, BOF, EOF), so that a look that walks it can
    // put it back.
    struct Position {
        Node current;
        bool bof = false;
        bool eof = false;
    };
    Position Where() const { return {current_, bof_, eof_}; }
    void Return(Position position) {
        current_ = std::move(position.current);
        bof_ = position.bof;
        eof_ = position.eof;
    }

    // Which end of the key order a walk heads for.
    enum class Toward { First, Last };

    // The node of the first / last key; BOF := first record is 0, EOF := last record is 0.
    Status End(Toward toward, std::int32_t* record);
    Status First(std::int32_t* record) { return End(Toward::First, record); }
    Status Last(std::int32_t* record) { return End(Toward::Last, record); }
    // Loads node 1 as the current node (the position of an empty index).
    Status LoadRoot();
    // One key on in key order: the in-order successor (towards Last) or predecessor.
    // EOF (BOF) is set and nothing moves on the last (first) key or when the tree has none.
    Status Step(Toward toward, std::int32_t* record);
    Status Next(std::int32_t* record) { return Step(Toward::Last, record); }
    Status Prev(std::int32_t* record) { return Step(Toward::First, record); }
    // The node Step would move to, read without moving and without touching BOF/EOF;
    // *atEnd instead when Step would set EOF (BOF) and stay.
    Status Adjacent(Toward toward, Node* out, bool* atEnd);

    // Positions on the first key in key order that starts with key; *found tells whether
    // there was one. Without one the position is kept. An empty key finds nothing.
    Status Find(std::string_view key, bool* found);
    // The record of the first key in key order that starts with key, 0 without one, as Find
    // would stand on it; the position is kept.
    Status FirstRecord(std::string_view key, std::int32_t* record);
    // The same from nodes whose bytes lie ready, in the map or among the held node writes,
    // reading no file and changing nothing, so several threads may run it at once while
    // nothing else uses the tree. False when the descent needed another node or met a
    // damaged or cut-off one: FirstRecord then tells what is wrong.
    bool QuickFirstRecord(std::string_view key, std::int32_t* record) const;
    // Positions on the node that holds record with exactly this key; *found tells.
    Status Seek(std::string_view key, std::int32_t record, bool* found);

    // AddKeys for one order: the header's record count grows by one, then the key is
    // inserted (equal keys go right). The new node becomes the current node.
    Status AddKey(std::string_view key, std::int32_t record);
    // UpdateKeys for one order: moves record's key from oldKey to newKey (delete, then
    // insert into the freed node). Nothing happens when the keys are equal.
    Status ReplaceKey(std::string_view oldKey, std::string_view newKey, std::int32_t record);

    // Writes the held node writes to the file (no commit); the header waits for Close.
    Status Flush();
    // Writes the held nodes and, when anything changed, the header, and closes the file.
    Status Close();

private:
    Status Read(std::int32_t n, Node* out);
    Status ReadInPlace(std::int32_t n, NodeView* out);
    // A descent's read of node n: its bytes where they lie when they pass the checks of
    // ReadInPlace, which otherwise reads them and tells what is wrong. DescentEnd then
    // reports a mapped page found cut off from the file on the way.
    bool QuickNode(std::int32_t n, NodeView* out) const;
    Status DescentEnd() const;
    // The lower-bound descent over the nodes nodeAt(n, &view) gives (false: stop); *best is
    // the node of the first key that starts with key (0: none), *record its record. False
    // when nodeAt stopped it or the links run in a loop.
    template <typename NodeAt>
    bool Descend(std::string_view key, const NodeAt& nodeAt, std::int32_t* best, std::int32_t* record) const;
    // Descend reading every node it needs, with the failure it meets.
    Status LowerBound(std::string_view key, std::int32_t* best, std::int32_t* record);
    Status Write(const Node& node);
    Status LinkBroken() const;
    Status Neighbour(const Node& from, Toward toward, Node* out, bool* moved);
    Status Outermost(std::int32_t start, Toward toward, Node* out);
    Status Insert(std::string_view key, std::int32_t record);
    Status DeleteCurrent();
    Status MoveEndsOff(const Node& d);
    Status RotateRootChildUp(Node* d);
    Status DeleteWithTwoChildren(Node d);
    Status SpliceOut(const Node& d);
    Status DeleteError(std::string_view line) const;
    Status SetParent(std::int32_t n, std::int32_t parent);
    Status HeaderChanged();

    std::unique_ptr<NodeFile> file_;
    Header header_;
    std::string name_;
    std::string where_;
    Node current_;
    Node scratch_;  // a node being changed, kept so that its key's room is reused
    bool bof_ = false;
    bool eof_ = false;
    bool changed_ = false;
    bool writeThrough_ = false;
    std::int32_t pendingFree_ = 0;
};

}  // namespace store::index
