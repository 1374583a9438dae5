/*
 * Maps node n to the bytes at n * node size and moves whole nodes between the file, the cache and
 * buffer_. The one buffer serves cache misses, node writes and header writes, so each overwrites
 * what the last left there. A write goes to the file first; the cache and the count follow only
 * when it succeeded.
 */
#include "store/index/node_file.h"

#include <algorithm>

namespace store::index {

using platform::DosCode;

NodeFile::NodeFile(platform::File file, std::size_t keyLength, std::int32_t nodeCount,
                   std::size_t cacheBytes, bool readWhole)
    : file_(std::move(file)),
      keyLength_(keyLength),
      nodeSize_(NodeSize(keyLength)),
      count_(nodeCount),
      cache_(nodeSize_, nodeCount, cacheBytes, readWhole),
      buffer_(nodeSize_) {}

DosCode NodeFile::Read(std::int32_t n, Node* out) {
    const std::uint8_t* bytes = nullptr;
    if (DosCode rc = Bytes(n, &bytes)) return rc;
    DecodeNode(bytes, keyLength_, out);
    return platform::kDosOk;
}

DosCode NodeFile::Bytes(std::int32_t n, const std::uint8_t** bytes) {
    if (const std::uint8_t* cached = cache_.Find(n)) {
        *bytes = cached;
        return platform::kDosOk;
    }
    std::size_t got = 0;
    if (DosCode rc = file_.ReadAt(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(nodeSize_),
                                  buffer_.data(), nodeSize_, &got)) {
        return rc;
    }
    // A read that ends inside a node is a fault, so that part of a node is never cached or
    // decoded.
    if (got != nodeSize_) return platform::kDosReadFault;
    cache_.Store(n, buffer_.data());
    *bytes = buffer_.data();
    return platform::kDosOk;
}

DosCode NodeFile::Write(const Node& node) {
    EncodeNode(node, keyLength_, buffer_.data());
    if (DosCode rc = WriteBytes(node.number, buffer_.data())) return rc;
    cache_.Store(node.number, buffer_.data());
    // Number count_ is an append: with 5 nodes (0..4), writing node 5 makes the count 6, while
    // rewriting node 3 leaves it.
    if (node.number == count_) {
        ++count_;
        cache_.FileGrew(count_);
    }
    return platform::kDosOk;
}

DosCode NodeFile::WriteHeader(const Header& header) {
    // Clears what an earlier node left behind the header's 21 bytes. Node 0 is not put in the
    // cache, where tag 0 means an empty slot.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    EncodeHeader(header, buffer_.data());
    return WriteBytes(0, buffer_.data());
}

DosCode NodeFile::WriteBytes(std::int32_t n, const std::uint8_t* bytes) {
    if (DosCode rc = file_.WriteAt(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(nodeSize_),
                                   bytes, nodeSize_)) {
        return rc;
    }
    return writeThrough_ ? file_.Commit() : platform::kDosOk;
}

DosCode NodeFile::Close() { return file_.Close(); }

}  // namespace store::index
