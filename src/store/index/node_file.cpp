#include "store/index/node_file.h"

#include <algorithm>

#include "store/index/memory_budget.h"

namespace store::index {

using platform::DosCode;

namespace {

// Room the map leaves past the file's end, so that nodes added later are read in place
// without mapping again: at least this much, or half the file's size.
constexpr std::size_t kMapRoomBytes = std::size_t{16} << 20;

}  // namespace

NodeFile::NodeFile(platform::File file, std::size_t keyLength, std::int32_t nodeCount, NodeReads reads)
    : file_(std::move(file)),
      keyLength_(keyLength),
      nodeSize_(NodeSize(keyLength)),
      count_(nodeCount),
      buffer_(nodeSize_) {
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
    EncodeNode(node, keyLength_, buffer_.data());
    if (DosCode rc = WriteBytes(node.number, buffer_.data())) return rc;
    if (node.number == count_) ++count_;
    return platform::kDosOk;
}

DosCode NodeFile::WriteHeader(const Header& header) {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    EncodeHeader(header, buffer_.data());
    return WriteBytes(0, buffer_.data());
}

DosCode NodeFile::WriteBytes(std::int32_t n, const std::uint8_t* bytes) {
    if (DosCode rc = file_.WriteAt(Offset(n), bytes, nodeSize_)) return rc;
    return writeThrough_ ? file_.Commit() : platform::kDosOk;
}

DosCode NodeFile::Close() {
    map_ = platform::FileMap();
    return file_.Close();
}

}  // namespace store::index
