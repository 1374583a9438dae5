#include "store/index/open_check.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/worker_threads.h"

namespace store::index {

namespace {

class StructureCheck {
public:
    StructureCheck(NodeFile& file, const Header& header, std::int32_t tableRecords, const std::string& name,
                   std::uint64_t* keySum)
        : file_(file), header_(header), tableRecords_(tableRecords), name_(name), keySum_(*keySum) {}

    // The tree is walked while alongside runs: side by side when the nodes are read in
    // place (the walk makes no file operation), else one after the other. Every file
    // operation stays on this thread.
    Status Run(const std::function<Status()>& alongside) {
        Status tree = Ok();
        Status other = Ok();
        const auto walk = [&] { tree = CheckTree(); };
        const auto work = [&] {
            if (alongside) other = alongside();
        };
        if (file_.Mapped()) {
            file_.PrepareFullRead();
            {
                std::vector<std::jthread> walker;
                platform::StartOrRun(walker, walk);
                work();
            }
            file_.EndFullRead();
        } else {
            walk();
            if (tree.ok()) work();
        }
        return tree.ok() ? other : tree;
    }

private:
    Status CheckTree() {
        keySum_ = 0;
        NodeView root{};
        if (Status s = Load(1, &root); !s.ok()) return s;
        if (Status s = CheckFields(root, 1); !s.ok()) return s;
        if (root.Parent() != 0) return Refuse("Parent link mismatch");
        if (tableRecords_ == 0) return CheckPlaceholder(root);
        if (tableRecords_ > file_.Count() - 1) return Refuse("Key count mismatch");
        return WalkInKeyOrder(root);
    }

    Status Refuse(std::string_view reason) const {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(name_, reason));
    }

    // Node n's bytes, valid until the next Load.
    Status Load(std::int32_t n, NodeView* out) {
        const std::uint8_t* bytes = nullptr;
        if (platform::DosCode rc = file_.Bytes(n, &bytes)) return Fail(rc, "Error reading index file: " + name_);
        *out = NodeView{bytes, file_.KeyLength()};
        return Ok();
    }

    Status CheckFields(const NodeView& node, std::int32_t number) const {
        if (node.Number() != number) return Refuse("Invalid node number");
        if (node.KeyLengthByte() != header_.keyLength) return Refuse("Key length byte mismatch");
        return Ok();
    }

    Status CheckPlaceholder(const NodeView& root) const {
        if (root.Record() != 0 || root.Left() != 0 || root.Right() != 0) return Refuse("Key count mismatch");
        if (header_.firstRecord != 0 || header_.lastRecord != 0) return Refuse("First/last record mismatch");
        return Ok();
    }

    // Checks the link from parent to child, marks the child as reached and loads it.
    Status Enter(std::int32_t parent, std::int32_t child, NodeView* out) {
        if (child < 1 || child >= file_.Count()) return Refuse("Node link outside the file");
        if (Status s = Load(child, out); !s.ok()) return s;
        if (out->Parent() != parent) return Refuse("Parent link mismatch");
        if (reached_[static_cast<std::size_t>(child)]) return Refuse("Cycle in tree");
        if (Status s = CheckFields(*out, child); !s.ok()) return s;
        reached_[static_cast<std::size_t>(child)] = true;
        return Ok();
    }

    // Counts the node in key order: its record must be new and in range, its key not
    // below the one before.
    Status Visit(std::int32_t number, std::int32_t record) {
        if (record < 1 || record > tableRecords_) return Refuse("Record number out of range");
        if (recordSeen_[static_cast<std::size_t>(record)]) return Refuse("Record number repeated");
        recordSeen_[static_cast<std::size_t>(record)] = true;
        NodeView node{};
        if (Status s = Load(number, &node); !s.ok()) return s;
        const std::string_view key = node.Key();
        keySum_ += RecordKeyFingerprint(record, key);
        if (keysSeen_ > 0 && key < std::string_view(previousKey_)) return Refuse("Keys out of order");
        previousKey_.assign(key);
        if (keysSeen_ == 0 && record != header_.firstRecord) return Refuse("First/last record mismatch");
        lastRecord_ = record;
        ++keysSeen_;
        return Ok();
    }

    Status WalkInKeyOrder(NodeView node) {
        reached_.assign(static_cast<std::size_t>(file_.Count()), false);
        recordSeen_.assign(static_cast<std::size_t>(tableRecords_) + 1, false);
        reached_[1] = true;
        // The nodes waiting for their visit, with what the visit needs of their links.
        struct Waiting {
            std::int32_t number;
            std::int32_t record;
            std::int32_t right;
        };
        std::vector<Waiting> path;
        std::int32_t current = 1;  // node holds its bytes
        while (current != 0 || !path.empty()) {
            while (current != 0) {
                path.push_back({current, node.Record(), node.Right()});
                const std::int32_t left = node.Left();
                if (left != 0) {
                    if (Status s = Enter(current, left, &node); !s.ok()) return s;
                }
                current = left;
            }
            const Waiting waiting = path.back();
            path.pop_back();
            if (Status s = Visit(waiting.number, waiting.record); !s.ok()) return s;
            if (waiting.right != 0) {
                if (Status s = Enter(waiting.number, waiting.right, &node); !s.ok()) return s;
            }
            current = waiting.right;
        }
        if (keysSeen_ != tableRecords_) return Refuse("Key count mismatch");
        if (lastRecord_ != header_.lastRecord) return Refuse("First/last record mismatch");
        return Ok();
    }

    NodeFile& file_;
    const Header& header_;
    std::int32_t tableRecords_;
    const std::string& name_;
    std::uint64_t& keySum_;
    std::vector<bool> reached_;
    std::vector<bool> recordSeen_;
    std::string previousKey_;
    std::int32_t keysSeen_ = 0;
    std::int32_t lastRecord_ = 0;
};

}  // namespace

std::string CorruptedMessage(const std::string& name, std::string_view reason) {
    return "Index file corrupted. " + name + " (" + std::string(reason) + ").";
}

Status CheckIndexStructure(NodeFile& file, const Header& header, std::int32_t tableRecords,
                           const std::string& name, std::uint64_t* keySum,
                           const std::function<Status()>& alongside) {
    // Without node 1 there is no root, and CheckTree reads links_[1] without asking.
    if (file.Count() < 2) return Fail(store::table::kIndexCorrupted, CorruptedMessage(name, "Invalid file length"));
    return StructureCheck(file, header, tableRecords, name, keySum).Run(alongside);
}

namespace {

// The high and low halves of a 128-bit product, folded into one word.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t Word(const char* bytes, std::size_t n) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, n);
    return word;
}

// A 64-bit hash of the key, sixteen bytes a step: each pair of words, mixed with a constant,
// is multiplied into the state. The fingerprints are never stored, so the hash is free to
// be the fastest one that spreads the keys well.
std::uint64_t KeyHash(std::string_view key) {
    constexpr std::uint64_t kOdd1 = 0xa0761d6478bd642fULL;
    constexpr std::uint64_t kOdd2 = 0xe7037ed1a0b428dbULL;
    std::uint64_t state = kOdd1 ^ key.size();
    const char* p = key.data();
    std::size_t left = key.size();
    for (; left >= 16; p += 16, left -= 16) state = Fold(Word(p, 8) ^ kOdd2, Word(p + 8, 8) ^ state);
    if (left > 8) {
        state = Fold(Word(p, 8) ^ kOdd2, Word(p + 8, left - 8) ^ state);
    } else if (left > 0) {
        state = Fold(Word(p, left) ^ kOdd2, state);
    }
    return Fold(state ^ kOdd1, kOdd2);
}

}  // namespace

// The key's hash and the record number, mixed (splitmix64's finaliser) so that a key moved
// to another record, or two keys swapped, changes the sum.
std::uint64_t RecordKeyFingerprint(std::int32_t record, std::string_view key) {
    std::uint64_t x = KeyHash(key) + 0x9e3779b97f4a7c15ULL * static_cast<std::uint32_t>(record);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace store::index
