/*
 * Keeps an index as a binary search tree in numbered file nodes, with the root fixed in node 1,
 * and holds one position in it, current_. Lookups and inserts descend from the root on views of
 * the node bytes; steps follow child and parent links. Node changes go through Write and header
 * changes through HeaderChanged, which without write-through leaves the header for Close to write.
 * A key is replaced by a delete and an insert, and pendingFree_ carries the emptied node from the
 * one to the other.
 */
#include "store/index/index_tree.h"

#include <cstring>

#include "store/index/open_check.h"

namespace store::index {

namespace {

// Returns 0 when nodeKey starts with key, so "OAK" against "OAK 12" gives 0. A key that runs on
// past an equal node key counts as greater: "OAK 12" against "OAK" gives 1.
int ComparePrefix(std::string_view key, std::string_view nodeKey) {
    const std::size_t n = std::min(key.size(), nodeKey.size());
    const int c = std::memcmp(key.data(), nodeKey.data(), n);
    if (c != 0 || key.size() <= nodeKey.size()) return c;
    return 1;
}

// Compares the shared length and nothing more, so an equal key is not below and Insert puts it to
// the right, after its equals.
bool KeyBelow(std::string_view key, std::string_view nodeKey) {
    return std::memcmp(key.data(), nodeKey.data(), std::min(key.size(), nodeKey.size())) < 0;
}

using Toward = IndexTree::Toward;

Toward Opposite(Toward toward) { return toward == Toward::First ? Toward::Last : Toward::First; }

// The child on the side of the keys before (First) or after (Last) the node's own.
std::int32_t Child(const Node& node, Toward toward) { return toward == Toward::First ? node.left : node.right; }

// Points parent's link to child `from` at `to` instead; false when `from` is not its child.
bool Relink(Node* parent, std::int32_t from, std::int32_t to) {
    if (parent->left == from) {
        parent->left = to;
    } else if (parent->right == from) {
        parent->right = to;
    } else {
        return false;
    }
    return true;
}

}  // namespace

IndexTree::IndexTree(OpenedIndexFile opened, std::string name, std::string where)
    : file_(std::move(opened.file)), header_(opened.header), name_(std::move(name)), where_(std::move(where)) {
    bof_ = header_.firstRecord == 0;
    eof_ = header_.lastRecord == 0;
}

void IndexTree::SetWriteThrough(bool on) {
    writeThrough_ = on;
    file_->SetWriteThrough(on);
}

Status IndexTree::Read(std::int32_t n, Node* out) {
    NodeView view{};
    if (Status s = ReadInPlace(n, &view); !s.ok()) return s;
    DecodeNode(view.bytes, view.keyLength, out);
    return Ok();
}

Status IndexTree::ReadInPlace(std::int32_t n, NodeView* out) {
    if (n == 0) return Fail(store::table::kInternalError, "Invalid Node Number (0) in " + where_ + " " + name_);
    // Readable nodes run from 1 to Count() - 1. Node 0 stands for no link, so a request for it is
    // reported as an internal error rather than as file damage.
    if (n < 0 || n >= file_->Count()) return LinkBroken();
    const std::uint8_t* bytes = nullptr;
    if (platform::DosCode rc = file_->Bytes(n, &bytes)) return Fail(rc, "Error reading index file: " + name_);
    *out = NodeView{bytes, file_->KeyLength()};
    if (out->Number() != n || out->KeyLengthByte() != header_.keyLength) return LinkBroken();
    return Ok();
}

// Makes no report: false means that the node's bytes are not at hand or do not fit. LowerBound and
// Insert then repeat the read through ReadInPlace, which gives the bytes or the proper error.
bool IndexTree::QuickNode(std::int32_t n, NodeView* out) const {
    if (n <= 0 || n >= file_->Count()) return false;
    const std::uint8_t* bytes = file_->Where(n);
    if (bytes == nullptr) return false;
    *out = NodeView{bytes, file_->KeyLength()};
    return out->Number() == n && out->KeyLengthByte() == header_.keyLength;
}

// Nodes seen through QuickNode come without an error code, so a descent's result counts only after
// WasCut has been asked.
Status IndexTree::DescentEnd() const {
    if (file_->WasCut()) return Fail(platform::kDosReadFault, "Error reading index file: " + name_);
    return Ok();
}

Status IndexTree::Write(const Node& node) {
    if (platform::DosCode rc = file_->Write(node)) return Fail(rc, "Error writing index file: " + name_);
    if (node.number == current_.number) current_ = node;
    changed_ = true;
    return Ok();
}

Status IndexTree::LinkBroken() const {
    return Fail(store::table::kIndexCorrupted, CorruptedMessage(name_, "Invalid node link"));
}

Status IndexTree::HeaderChanged() {
    changed_ = true;
    if (!writeThrough_) return Ok();
    if (platform::DosCode rc = file_->WriteHeader(header_)) return Fail(rc, "Error writing index file: " + name_);
    return Ok();
}

Status IndexTree::Outermost(std::int32_t start, Toward toward, Node* out) {
    if (Status s = Read(start, out); !s.ok()) return s;
    // A sound tree has fewer links on one path than the file has nodes, so a guard run down to 0
    // means that the links form a loop.
    for (std::int32_t guard = file_->Count(); Child(*out, toward) != 0; --guard) {
        if (guard == 0) return LinkBroken();
        if (Status s = Read(Child(*out, toward), out); !s.ok()) return s;
    }
    return Ok();
}

Status IndexTree::End(Toward toward, std::int32_t* record) {
    if (Status s = Outermost(1, toward, &current_); !s.ok()) return s;
    bof_ = header_.firstRecord == 0;
    eof_ = header_.lastRecord == 0;
    *record = current_.record;
    return Ok();
}

Status IndexTree::LoadRoot() { return Read(1, &current_); }

// The structural neighbour towards the last key (the successor) or the first (the
// predecessor): the outermost node of the child subtree on that side, else the nearest
// ancestor reached from its other side.
Status IndexTree::Neighbour(const Node& from, Toward toward, Node* out, bool* moved) {
    *moved = false;
    if (Child(from, toward) != 0) {
        *moved = true;
        return Outermost(Child(from, toward), Opposite(toward), out);
    }
    // Climbs until it comes up from the other side. Going forward from node 5, the right child of
    // 3, which is the left child of 2: 3 is passed over and 2 is the successor. Running out of
    // parents leaves *moved false, though *out may have been overwritten.
    Node child = from;
    for (std::int32_t guard = file_->Count(); child.parent != 0; --guard) {
        if (guard == 0) return LinkBroken();
        if (Status s = Read(child.parent, out); !s.ok()) return s;
        if (Child(*out, Opposite(toward)) == child.number) {
            *moved = true;
            return Ok();
        }
        if (Child(*out, toward) != child.number) return LinkBroken();
        child = *out;
    }
    return Ok();
}

Status IndexTree::Adjacent(Toward toward, Node* out, bool* atEnd) {
    const bool forward = toward == Toward::Last;
    *atEnd = header_.recordCount == 0 || current_.record == (forward ? header_.lastRecord : header_.firstRecord);
    if (*atEnd) return Ok();
    bool moved = false;
    if (Status s = Neighbour(current_, toward, out, &moved); !s.ok()) return s;
    if (!moved) {
        *atEnd = true;  // the header named another end record: stop rather than stand still
        return Ok();
    }
    if (forward ? out->key < current_.key : current_.key < out->key) {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(name_, "Keys out of order"));
    }
    return Ok();
}

Status IndexTree::Step(Toward toward, std::int32_t* record) {
    *record = current_.record;
    if (header_.recordCount == 0) {
        bof_ = eof_ = true;
        return Ok();
    }
    // A step forward takes the position off BOF even when it then meets the end, and a step back
    // does the same for EOF.
    const bool forward = toward == Toward::Last;
    (forward ? bof_ : eof_) = false;
    Node next;
    bool atEnd = false;
    const Status s = Adjacent(toward, &next, &atEnd);
    (forward ? eof_ : bof_) = atEnd;
    if (!s.ok() || atEnd) return s;
    current_ = std::move(next);
    *record = current_.record;
    return Ok();
}

// A lower-bound descent: the first matching key in key order is the last node on the way
// down whose key starts with the search key.
template <typename NodeAt>
bool IndexTree::Descend(std::string_view key, const NodeAt& nodeAt, std::int32_t* best, std::int32_t* record) const {
    *best = 0;
    *record = 0;
    std::int32_t next = 1;
    for (std::int32_t guard = file_->Count(); next != 0; --guard) {
        if (guard == 0) return false;
        NodeView node{};
        if (!nodeAt(next, &node)) return false;
        // Both children start to load while the key is compared, so the next step waits less.
        file_->Prefetch(node.Left());
        file_->Prefetch(node.Right());
        // A match goes left as well, since an earlier match can lie there. With "OAK 2" as left
        // child of "OAK 7", searching "OAK" records the 7 first, then the 2, and an empty left
        // link ends the descent with the 2 as best. A best of 0 at the end means no match.
        const int c = ComparePrefix(key, node.Key());
        if (c == 0) {
            *best = next;
            *record = node.Record();
        }
        next = c <= 0 ? node.Left() : node.Right();
    }
    return true;
}

Status IndexTree::LowerBound(std::string_view key, std::int32_t* best, std::int32_t* record) {
    Status failed = Ok();
    const auto nodeAt = [&](std::int32_t n, NodeView* out) {
        if (QuickNode(n, out)) return true;
        failed = ReadInPlace(n, out);
        return failed.ok();
    };
    if (!Descend(key, nodeAt, best, record)) return failed.ok() ? LinkBroken() : failed;
    return DescentEnd();
}

Status IndexTree::Find(std::string_view key, bool* found) {
    *found = false;
    if (key.empty() || header_.recordCount == 0) return Ok();
    std::int32_t best = 0;
    std::int32_t record = 0;
    if (Status s = LowerBound(key, &best, &record); !s.ok()) return s;
    if (best == 0) return Ok();
    if (Status s = Read(best, &current_); !s.ok()) return s;
    *found = true;
    bof_ = eof_ = false;
    return Ok();
}

Status IndexTree::FirstRecord(std::string_view key, std::int32_t* record) {
    *record = 0;
    if (key.empty() || header_.recordCount == 0) return Ok();
    std::int32_t best = 0;
    return LowerBound(key, &best, record);
}

// False means that the bytes at hand cannot answer, not that there is no match; that is true with
// *record 0. After false *record may hold a partial result and must be ignored.
bool IndexTree::QuickFirstRecord(std::string_view key, std::int32_t* record) const {
    *record = 0;
    if (key.empty() || header_.recordCount == 0) return true;
    std::int32_t best = 0;
    const auto nodeAt = [this](std::int32_t n, NodeView* out) { return QuickNode(n, out); };
    return Descend(key, nodeAt, &best, record) && !file_->WasCut();
}

Status IndexTree::Seek(std::string_view key, std::int32_t record, bool* found) {
    // Find stops at the first of equal keys, so Seek walks on through them to the one with the
    // wanted record. The position can move even when *found ends up false.
    if (Status s = Find(key, found); !s.ok() || !*found) return s;
    for (std::int32_t guard = file_->Count(); current_.record != record; --guard) {
        if (guard == 0) return LinkBroken();
        if (current_.key != key || current_.record == header_.lastRecord) break;
        std::int32_t ignored = 0;
        if (Status s = Next(&ignored); !s.ok()) return s;
    }
    *found = current_.record == record && current_.key == key;
    return Ok();
}

Status IndexTree::AddKey(std::string_view key, std::int32_t record) {
    // The count goes up first because Insert takes a count of 1 to mean that this entry is the
    // first one. ReplaceKey calls Insert directly, as the count does not change there.
    ++header_.recordCount;
    if (Status s = HeaderChanged(); !s.ok()) return s;
    return Insert(key, record);
}

Status IndexTree::Insert(std::string_view key, std::int32_t record) {
    if (header_.recordCount == 1) {
        bof_ = eof_ = false;
        header_.firstRecord = header_.lastRecord = record;
        header_.recordCount = 1;
        Node root;
        root.record = record;
        root.number = 1;
        root.key = key;
        current_ = root;
        if (Status s = Write(root); !s.ok()) return s;
        return HeaderChanged();
    }
    bool goLeft = false;
    NodeView node{};
    // The descent ends at an empty link: node is then the last node visited and goLeft the side on
    // which the new one is hung.
    for (std::int32_t next = 1, guard = file_->Count(); next != 0; --guard) {
        if (guard == 0) return LinkBroken();
        if (!QuickNode(next, &node)) {
            if (Status s = ReadInPlace(next, &node); !s.ok()) return s;
        }
        // As in Find: both children start to load while the key is compared.
        file_->Prefetch(node.Left());
        file_->Prefetch(node.Right());
        goLeft = KeyBelow(key, node.Key());
        next = goLeft ? node.Left() : node.Right();
    }
    if (Status s = DescentEnd(); !s.ok()) return s;
    Node& leaf = scratch_;
    DecodeNode(node.bytes, node.keyLength, &leaf);
    const bool leafFirst = leaf.record == header_.firstRecord;
    const bool leafLast = leaf.record == header_.lastRecord;
    Node added;
    added.record = record;
    // The node emptied by the last delete is used up first; otherwise the number is Count(), one
    // past the highest readable node, and the file grows by one.
    added.number = pendingFree_ != 0 ? pendingFree_ : file_->Count();
    added.parent = leaf.number;
    added.key = key;
    pendingFree_ = 0;
    (goLeft ? leaf.left : leaf.right) = added.number;
    if (Status s = Write(leaf); !s.ok()) return s;
    if (Status s = Write(added); !s.ok()) return s;
    // An end moves only when the new node hangs on the outer side of the node that held it: right
    // of the last entry makes a new last, left of it does not.
    if (leafLast && !goLeft) header_.lastRecord = record;
    if (leafFirst && goLeft) header_.firstRecord = record;
    current_ = std::move(added);
    eof_ = false;
    return HeaderChanged();
}

Status IndexTree::ReplaceKey(std::string_view oldKey, std::string_view newKey, std::int32_t record) {
    if (oldKey == newKey) return Ok();
    // A lone entry is written over in node 1, since DeleteCurrent refuses to empty the root.
    if (header_.recordCount == 1) {
        Node root;
        root.record = 1;
        root.number = 1;
        root.key = newKey;
        current_ = root;
        return Write(root);
    }
    bool found = false;
    if (Status s = Seek(oldKey, record, &found); !s.ok()) return s;
    if (!found) {
        return Fail(store::table::kInternalError,
                    "Stored Key " + std::string(oldKey) + " not found." + " " + name_ + " [REPLACE]");
    }
    // DeleteCurrent works on the position Seek has just set. Insert then reuses the emptied node,
    // so a replacement does not lengthen the file.
    if (Status s = DeleteCurrent(); !s.ok()) return s;
    return Insert(newKey, record);
}

Status IndexTree::DeleteError(std::string_view line) const {
    return Fail(store::table::kInternalError, "Error deleting node:  " + std::string(line) + " " + name_);
}

Status IndexTree::SetParent(std::int32_t n, std::int32_t parent) {
    if (n == 0) return Ok();
    Node node;
    if (Status s = Read(n, &node); !s.ok()) return s;
    node.parent = parent;
    return Write(node);
}

// The root's only child C moves into node 1 and the root's contents move into C's node
// c, which then has at most one child; *d becomes that node.
Status IndexTree::RotateRootChildUp(Node* d) {
    // Descents start at node 1, so the contents move and the root's number stays. Take root 1 with
    // right child 4, whose children are 6 and 7: node 1 takes 4's key with children 4 and 7, and
    // node 4 takes the old root's key with right child 6. Key order is kept; 6 gets parent 4 and 7
    // gets parent 1.
    const bool childIsRight = d->right != 0;
    Node c;
    if (Status s = Read(childIsRight ? d->right : d->left, &c); !s.ok()) return s;
    if (c.parent != 1) return LinkBroken();
    Node root = c;
    root.number = 1;
    root.parent = 0;
    Node moved = *d;
    moved.number = c.number;
    moved.parent = 1;
    std::int32_t toRoot = 0;
    std::int32_t toMoved = 0;
    if (childIsRight) {
        root.left = c.number;
        root.right = c.right;
        moved.left = 0;
        moved.right = c.left;
        toRoot = c.right;
        toMoved = c.left;
    } else {
        root.right = c.number;
        root.left = c.left;
        moved.right = 0;
        moved.left = c.right;
        toRoot = c.left;
        toMoved = c.right;
    }
    if (Status s = Write(root); !s.ok()) return s;
    if (Status s = Write(moved); !s.ok()) return s;
    if (Status s = SetParent(toRoot, 1); !s.ok()) return s;
    if (Status s = SetParent(toMoved, moved.number); !s.ok()) return s;
    *d = moved;
    return Ok();
}

// Deletes the current node's key and leaves its node (or the node whose contents moved
// into it) as the one to reuse for the next insert.
Status IndexTree::DeleteCurrent() {
    Node d;
    if (Status s = Read(current_.number, &d); !s.ok()) return s;
    // One emptied node can be remembered, so a second delete without an insert in between is
    // refused; it would lose the first.
    if (pendingFree_ != 0) {
        const bool twoChildren = d.left != 0 && d.right != 0;
        return DeleteError(twoChildren ? "L:1760" : (d.left == 0 && d.right == 0) ? "L:1651" : "L:1692");
    }
    // Must come before the links change, because it steps through them from current_ to the
    // neighbour.
    if (Status s = MoveEndsOff(d); !s.ok()) return s;
    if (d.number == 1 && (d.left == 0) != (d.right == 0)) {
        if (Status s = RotateRootChildUp(&d); !s.ok()) return s;
    }
    if (d.number == 1 && d.left == 0 && d.right == 0) return DeleteError("L:1644");
    if (d.left != 0 && d.right != 0) return DeleteWithTwoChildren(d);
    return SpliceOut(d);
}

// The header's first and last record, when d holds one of them, move on to its neighbour
// in key order; the position and the BOF/EOF flags stay as they were.
Status IndexTree::MoveEndsOff(const Node& d) {
    if (header_.recordCount == 1) {
        header_.firstRecord = header_.lastRecord = 0;
        return HeaderChanged();
    }
    // Next and Prev move current_ and change the flags, so all three are put back; current_ is
    // restored at once so that a following step starts from d.
    const bool bof = bof_;
    const bool eof = eof_;
    std::int32_t neighbour = 0;
    if (d.record == header_.firstRecord) {
        if (Status s = Next(&neighbour); !s.ok()) return s;
        header_.firstRecord = neighbour;
        current_ = d;
    }
    if (d.record == header_.lastRecord) {
        if (Status s = Prev(&neighbour); !s.ok()) return s;
        header_.lastRecord = neighbour;
        current_ = d;
    }
    bof_ = bof;
    eof_ = eof;
    return HeaderChanged();
}

// d takes the record and key of its in-order successor s, the leftmost node of its right
// subtree; s has no left child, so its right child takes its place and s's node is freed.
Status IndexTree::DeleteWithTwoChildren(Node d) {
    Node s;
    if (Status st = Outermost(d.right, Toward::First, &s); !st.ok()) return st;
    if (s.number == d.number) return DeleteError("L:1708");
    Node parent;
    // When s is d's own right child, d itself is relinked and written once, with the new key; a
    // separate copy would lose the new link to that write. With d in node 3 and s in 5 with right
    // child 9, node 3 ends with right child 9 and 5's key, and node 5 is freed.
    if (s.parent == d.number) {
        parent = d;
    } else if (Status st = Read(s.parent, &parent); !st.ok()) {
        return st;
    }
    if (!Relink(&parent, s.number, s.right)) return DeleteError("L:1738");
    if (Status st = SetParent(s.right, parent.number); !st.ok()) return st;
    if (parent.number == d.number) {
        d = parent;
    } else if (Status st = Write(parent); !st.ok()) {
        return st;
    }
    d.record = s.record;
    d.key = s.key;
    if (Status st = Write(d); !st.ok()) return st;
    pendingFree_ = s.number;
    return Ok();
}

// A leaf or a node with one child: the child (none for a leaf) takes d's place under d's
// parent, and d's node is freed.
Status IndexTree::SpliceOut(const Node& d) {
    // d is not the root here: DeleteCurrent has rotated, refused or sent that case elsewhere, so
    // there is a parent to read.
    Node parent;
    if (Status s = Read(d.parent, &parent); !s.ok()) return s;
    const std::int32_t child = d.left != 0 ? d.left : d.right;
    if (!Relink(&parent, d.number, child)) return DeleteError(child == 0 ? "L:1644" : "L:1686");
    if (Status s = Write(parent); !s.ok()) return s;
    if (Status s = SetParent(child, parent.number); !s.ok()) return s;
    pendingFree_ = d.number;
    return Ok();
}

Status IndexTree::Flush() {
    if (platform::DosCode rc = file_->WriteOut()) return Fail(rc, "Error writing index file: " + name_);
    return Ok();
}

Status IndexTree::Close() {
    // The header goes out while the file is still open. changed_ falls only after that write
    // succeeds, so a repeated Close tries it again.
    if (changed_) {
        if (platform::DosCode rc = file_->WriteHeader(header_)) {
            return Fail(rc, "Error writing index file: " + name_);
        }
        changed_ = false;
    }
    if (platform::DosCode rc = file_->Close()) return Fail(rc, "Error closing index file: " + name_);
    return Ok();
}

}  // namespace store::index
