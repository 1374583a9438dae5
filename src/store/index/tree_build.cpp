#include "store/index/tree_build.h"

#include <vector>

#include "platform/file.h"
#include "store/index/node_format.h"

namespace store::index {

namespace {

// Where built nodes go: one buffer for the whole file, or straight to the file.
class NodeSink {
public:
    NodeSink(platform::File& file, std::size_t keyLength, std::int32_t nodes, std::size_t bufferLimit)
        : file_(file), keyLength_(keyLength), nodeSize_(NodeSize(keyLength)), node_(nodeSize_) {
        const std::size_t bytes = static_cast<std::size_t>(nodes) * nodeSize_;
        if (bytes <= bufferLimit) whole_.assign(bytes, 0);
    }

    platform::DosCode Put(const Node& node) {
        if (!whole_.empty()) {
            EncodeNode(node, keyLength_, whole_.data() + static_cast<std::size_t>(node.number) * nodeSize_);
            return platform::kDosOk;
        }
        EncodeNode(node, keyLength_, node_.data());
        return file_.WriteAt(Offset(node.number), node_.data(), nodeSize_);
    }

    platform::DosCode PutHeader(const Header& header) {
        std::vector<std::uint8_t> bytes(nodeSize_, 0);
        EncodeHeader(header, bytes.data());
        if (!whole_.empty()) {
            std::copy(bytes.begin(), bytes.end(), whole_.begin());
            return file_.WriteAt(0, whole_.data(), whole_.size());
        }
        return file_.WriteAt(0, bytes.data(), bytes.size());
    }

private:
    std::int64_t Offset(std::int32_t n) const { return static_cast<std::int64_t>(n) * static_cast<std::int64_t>(nodeSize_); }

    platform::File& file_;
    std::size_t keyLength_;
    std::size_t nodeSize_;
    std::vector<std::uint8_t> whole_;
    std::vector<std::uint8_t> node_;
};

struct Range {
    std::int32_t lo;
    std::int32_t hi;
    std::int32_t node;
    std::int32_t parent;
};

class TreeBuilder {
public:
    TreeBuilder(SortedItems& items, NodeSink& sink, const std::string& name) : items_(items), sink_(sink), name_(name) {}

    Status Build() {
        if (Status s = FindRunStarts(); !s.ok()) return s;
        std::int32_t nextFree = 2;
        std::vector<Range> pending{{1, items_.Count(), 1, 0}};
        Node node;
        while (!pending.empty()) {
            const Range r = pending.back();
            pending.pop_back();
            const std::int32_t m = std::max(r.lo, runStart_[static_cast<std::size_t>((r.lo + r.hi) / 2)]);
            node.number = r.node;
            node.parent = r.parent;
            node.left = m - 1 < r.lo ? 0 : nextFree++;
            node.right = m + 1 > r.hi ? 0 : nextFree++;
            if (Status s = items_.Get(m, &node.key, &node.record); !s.ok()) return s;
            if (platform::DosCode rc = sink_.Put(node)) {
                return Fail(rc, "Error writing index file: " + name_ + "." + " [Index_On/MakeIndex]");
            }
            if (node.right != 0) pending.push_back({m + 1, r.hi, node.right, node.number});
            if (node.left != 0) pending.push_back({r.lo, m - 1, node.left, node.number});
        }
        return Ok();
    }

private:
    // runStart_[i]: the first sorted position whose key equals position i's key.
    Status FindRunStarts() {
        runStart_.assign(static_cast<std::size_t>(items_.Count()) + 1, 1);
        std::string previous;
        std::string key;
        std::int32_t record = 0;
        for (std::int32_t i = 1; i <= items_.Count(); ++i) {
            if (Status s = items_.Get(i, &key, &record); !s.ok()) return s;
            runStart_[static_cast<std::size_t>(i)] = (i > 1 && key == previous) ? runStart_[static_cast<std::size_t>(i - 1)] : i;
            previous.swap(key);
        }
        return Ok();
    }

    SortedItems& items_;
    NodeSink& sink_;
    const std::string& name_;
    std::vector<std::int32_t> runStart_;
};

Status WriteTree(platform::File& file, const std::string& name, std::size_t keyLength, std::int32_t count,
                 const KeySupplier& keys, const BuildLimits& limits, BuildResult* result) {
    const auto checkedKeys = [&](std::int32_t record, std::string* key) -> Status {
        if (Status s = keys(record, key); !s.ok()) return s;
        if (key->size() != keyLength) {
            return Fail(kKeyLengthWrong, "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
        }
        return Ok();
    };
    NodeSink sink(file, keyLength, count + 1 + (count == 0 ? 1 : 0), limits.outputBufferBytes);
    Header header;
    header.keyLength = static_cast<std::uint8_t>(keyLength);
    header.recordCount = count;
    Node node;
    node.number = 1;
    if (count == 1) {
        if (Status s = checkedKeys(1, &node.key); !s.ok()) return s;
        node.record = 1;
        header.firstRecord = header.lastRecord = 1;
    }
    if (count <= 1) {
        if (platform::DosCode rc = sink.Put(node)) return Fail(rc, "Error writing index file: " + name);
    } else {
        SortedItems items;
        if (Status s = items.Sort(count, keyLength, checkedKeys, name, limits.sortMemoryBytes); !s.ok()) return s;
        if (result != nullptr) result->usedWorkFile = items.UsedWorkFile();
        if (Status s = TreeBuilder(items, sink, name).Build(); !s.ok()) return s;
        std::string key;
        if (Status s = items.Get(1, &key, &header.firstRecord); !s.ok()) return s;
        if (Status s = items.Get(count, &key, &header.lastRecord); !s.ok()) return s;
    }
    if (platform::DosCode rc = sink.PutHeader(header)) return Fail(rc, "Error writing index file: " + name);
    if (platform::DosCode rc = file.Commit()) return Fail(rc, "Error writing index file: " + name);
    return Ok();
}

}  // namespace

Status WriteIndexFile(const std::string& path, std::size_t keyLength, std::int32_t count, const KeySupplier& keys,
                      const BuildLimits& limits, BuildResult* result) {
    if (keyLength == 0 || keyLength > kMaxKeyLength) {
        return Fail(kKeyLengthWrong, "Incorrect key length returned by user defined key maker. [Index_On/MakeIndex]");
    }
    const std::string temporary = path + ".$$$";
    platform::File file;
    if (platform::DosCode rc = file.Create(temporary)) return Fail(rc, "Error creating index file: " + path);
    Status status = WriteTree(file, path, keyLength, count, keys, limits, result);
    if (platform::DosCode rc = file.Close(); status.ok() && rc != 0) {
        status = Fail(rc, "Error closing index file: " + path);
    }
    if (status.ok()) {
        if (platform::DosCode rc = platform::RenameFile(temporary, path)) {
            status = Fail(rc, "Error creating index file: " + path);
        }
    }
    if (!status.ok()) (void)platform::RemoveFile(temporary);
    return status;
}

}  // namespace store::index
