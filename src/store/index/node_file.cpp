#include "store/index/node_file.h"

#include <algorithm>
#include <cstring>

#include "store/index/memory_budget.h"

namespace store::index {

using platform::DosCode;

namespace {

// Room the map leaves past the file's end, so that nodes added later are read in place
// without mapping again: at least this much, or half the file's size.
constexpr std::size_t kMapRoomBytes = std::size_t{16} << 20;

// Held node writes are written out once they take more than this.
constexpr std::size_t kMostHeldBytes = std::size_t{8} << 20;
// Clean nodes up to this many bytes between two held ones are written again with them (as
// the map shows them), one write in place of two: below it a write call costs more than
// copying the bytes.
constexpr std::size_t kBridgedBytes = 4096;
// The longest run of nodes written in one call.
constexpr std::size_t kMostRunBytes = std::size_t{1} << 20;

}  // namespace

NodeFile::NodeFile(platform::File file, std::size_t keyLength, std::int32_t nodeCount, NodeReads reads)
    : file_(std::move(file)),
      keyLength_(keyLength),
      nodeSize_(NodeSize(keyLength)),
      count_(nodeCount),
      buffer_(nodeSize_),
      held_(nodeSize_, nodeCount) {
    if (reads == NodeReads::Mapped) MapFile();
}

void NodeFile::MapFile() {
    const auto fileBytes = static_cast<std::size_t>(Offset(count_));
    map_ = platform::FileMap();  // the old mapping goes before the new one is made
    map_ = platform::FileMap::Of(file_, fileBytes + std::max(kMapRoomBytes, fileBytes / 2));
}

void NodeFile::PrepareFullRead() const { map_.Populate(static_cast<std::size_t>(Offset(count_))); }

void NodeFile::EndFullRead() const {
    if (static_cast<std::size_t>(Offset(count_)) > MemoryBudgetBytes() / 8) map_.Release();
}

DosCode NodeFile::Read(std::int32_t n, Node* out) {
    const std::uint8_t* bytes = nullptr;
    if (DosCode rc = Bytes(n, &bytes)) return rc;
    DecodeNode(bytes, keyLength_, out);
    return platform::kDosOk;
}

DosCode NodeFile::Bytes(std::int32_t n, const std::uint8_t** bytes) {
    if (const std::uint8_t* held = held_.Find(n)) {
        *bytes = held;
        return platform::kDosOk;
    }
    if (Mapped() && !map_.Covers(Offset(n), nodeSize_)) MapFile();  // the file outgrew the map
    if (map_.Covers(Offset(n), nodeSize_)) {
        const std::uint8_t* node = map_.Data() + Offset(n);
        // Both ends are read here, so that a page cut off from the file shows now.
        const volatile std::uint8_t* ends = node;
        (void)ends[0];
        (void)ends[nodeSize_ - 1];
        if (map_.WasCut()) return platform::kDosReadFault;
        *bytes = node;
        return platform::kDosOk;
    }
    std::size_t got = 0;
    if (DosCode rc = file_.ReadAt(Offset(n), buffer_.data(), nodeSize_, &got)) return rc;
    if (got != nodeSize_) return platform::kDosReadFault;
    *bytes = buffer_.data();
    return platform::kDosOk;
}

DosCode NodeFile::Write(const Node& node) {
    if (writeThrough_) {
        if (DosCode rc = WriteOut()) return rc;  // no held copy may later overwrite this write
        EncodeNode(node, keyLength_, buffer_.data());
        if (DosCode rc = WriteBytes(node.number, buffer_.data())) return rc;
    } else {
        EncodeNode(node, keyLength_, held_.Take(node.number));
    }
    if (node.number == count_) ++count_;
    return held_.Bytes() > kMostHeldBytes ? WriteOut() : platform::kDosOk;
}

DosCode NodeFile::WriteOut() {
    if (held_.Empty()) return platform::kDosOk;
    if (DosCode rc = WriteChangedNodes()) return rc;
    const std::vector<std::uint8_t>& added = held_.Added();
    if (!added.empty()) {
        if (DosCode rc = file_.WriteAt(Offset(held_.FileNodes()), added.data(), added.size())) return rc;
    }
    held_.Clear(count_);
    return platform::kDosOk;
}

// The held nodes of the file in ascending order, in runs: nodes close together go in one
// write with the clean nodes between them, read from the map.
DosCode NodeFile::WriteChangedNodes() {
    const auto changed = held_.ChangedInOrder();
    const auto bridged = static_cast<std::int32_t>(kBridgedBytes / nodeSize_);
    const auto longest = static_cast<std::int32_t>(kMostRunBytes / nodeSize_);
    for (std::size_t i = 0; i < changed.size();) {
        const std::int32_t first = changed[i].first;
        std::size_t end = i + 1;
        while (end < changed.size() && changed[end].first - changed[end - 1].first <= bridged + 1 &&
               changed[end].first - first < longest) {
            ++end;
        }
        const std::int32_t count = changed[end - 1].first - first + 1;
        if (count == 1 || !MapHolds(first, count)) {
            for (std::size_t k = i; k < end; ++k) {
                if (DosCode rc = file_.WriteAt(Offset(changed[k].first), changed[k].second, nodeSize_)) return rc;
            }
        } else {
            span_.resize(static_cast<std::size_t>(count) * nodeSize_);
            std::memcpy(span_.data(), map_.Data() + Offset(first), span_.size());
            if (map_.WasCut()) return platform::kDosReadFault;
            for (std::size_t k = i; k < end; ++k) {
                std::memcpy(span_.data() + Offset(changed[k].first - first), changed[k].second, nodeSize_);
            }
            if (DosCode rc = file_.WriteAt(Offset(first), span_.data(), span_.size())) return rc;
        }
        i = end;
    }
    return platform::kDosOk;
}

// Whether the map shows nodes first..first+count-1, mapping the file again if it has grown.
bool NodeFile::MapHolds(std::int32_t first, std::int32_t count) {
    if (!Mapped()) return false;
    const auto bytes = static_cast<std::size_t>(count) * nodeSize_;
    if (!map_.Covers(Offset(first), bytes)) MapFile();
    return map_.Covers(Offset(first), bytes);
}

DosCode NodeFile::WriteHeader(const Header& header) {
    if (DosCode rc = WriteOut()) return rc;
    std::fill(buffer_.begin(), buffer_.end(), 0);
    EncodeHeader(header, buffer_.data());
    return WriteBytes(0, buffer_.data());
}

DosCode NodeFile::WriteBytes(std::int32_t n, const std::uint8_t* bytes) {
    if (DosCode rc = file_.WriteAt(Offset(n), bytes, nodeSize_)) return rc;
    return writeThrough_ ? file_.Commit() : platform::kDosOk;
}

DosCode NodeFile::Close() {
    const DosCode written = WriteOut();
    map_ = platform::FileMap();
    const DosCode closed = file_.Close();
    return written != platform::kDosOk ? written : closed;
}

}  // namespace store::index
