// An open index file seen as an array of numbered nodes (node 0 the header).
// Reads go through a NodeCache; writes go to the file and to the cache. With write-through
// on, every write is committed to disk at once. The caller keeps node numbers within
// 1..Count()-1 for reads and 1..Count() for writes (Count() appends one node).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/index/node_cache.h"
#include "store/index/node_format.h"

namespace store::index {

class NodeFile {
public:
    // readWhole: the caller is about to read every node (NodeCache's filledAtOnce).
    NodeFile(platform::File file, std::size_t keyLength, std::int32_t nodeCount,
             std::size_t cacheBytes = kNodeCacheBytesLimit, bool readWhole = false);

    std::size_t KeyLength() const { return keyLength_; }
    std::size_t NodeBytes() const { return nodeSize_; }
    std::int32_t Count() const { return count_; }
    const std::string& Path() const { return file_.Path(); }

    [[nodiscard]] platform::DosCode Read(std::int32_t n, Node* out);
    // The bytes of node n, from the cache or read into it; valid until the next call
    // that reads or writes a node.
    [[nodiscard]] platform::DosCode Bytes(std::int32_t n, const std::uint8_t** bytes);
    [[nodiscard]] platform::DosCode Write(const Node& node);
    [[nodiscard]] platform::DosCode WriteHeader(const Header& header);
    // The cached bytes of node n (valid until the next write or cache store), or nullptr.
    const std::uint8_t* Cached(std::int32_t n) const { return cache_.Find(n); }
    // A hint that node n is about to be read: its cached bytes start to load (0 is ignored).
    void Prefetch(std::int32_t n) const {
        if (n > 0) cache_.Prefetch(n);
    }
    // Whether the cache has a slot for every node, so that a node once read stays cached.
    bool CachesEveryNode() const { return cache_.Slots() >= static_cast<std::size_t>(count_); }
    // Puts bytes already read from the file into the cache (the open check streams them).
    void Remember(std::int32_t n, const std::uint8_t* bytes) { cache_.Store(n, bytes); }

    void SetWriteThrough(bool on) { writeThrough_ = on; }
    [[nodiscard]] platform::DosCode Close();

private:
    [[nodiscard]] platform::DosCode WriteBytes(std::int32_t n, const std::uint8_t* bytes);

    platform::File file_;
    std::size_t keyLength_;
    std::size_t nodeSize_;
    std::int32_t count_;
    bool writeThrough_ = false;
    NodeCache cache_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace store::index
