// The bytes of an index file. The file is an array of nodes of key length + 21 bytes;
// node 0 is the header, node 1 the root. Integers are little-endian 32-bit.
//   header: signature 0x5431 (bytes '1' 'T'), first record, last record, key length,
//           2 reserved bytes, record count, 4 reserved bytes; the rest of node 0 is ignored.
//   node:   record number, own node number, right child (keys >=), left child (keys <),
//           parent, key length byte, key bytes.
// Reserved header bytes are kept as read so that a rewritten header keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace store::index {

inline constexpr std::uint16_t kSignature = 0x5431;
inline constexpr std::size_t kHeaderBytes = 21;
inline constexpr std::size_t kNodeOverhead = 21;
inline constexpr std::size_t kMaxKeyLength = 100;

inline constexpr std::size_t NodeSize(std::size_t keyLength) { return keyLength + kNodeOverhead; }

struct Header {
    std::uint16_t signature = kSignature;
    std::int32_t firstRecord = 0;
    std::int32_t lastRecord = 0;
    std::uint8_t keyLength = 0;
    std::int32_t recordCount = 0;
    std::array<std::uint8_t, 2> reserved1{};
    std::array<std::uint8_t, 4> reserved2{};
};

struct Node {
    std::int32_t record = 0;
    std::int32_t number = 0;
    std::int32_t right = 0;
    std::int32_t left = 0;
    std::int32_t parent = 0;
    std::uint8_t keyLengthByte = 0;
    std::string key;
};

// bytes must hold at least kHeaderBytes.
Header DecodeHeader(const std::uint8_t* bytes);
void EncodeHeader(const Header& header, std::uint8_t* bytes);

// Inline: a descent reads two links of every node it passes.
inline std::int32_t GetInt32(const std::uint8_t* p) {
    const std::uint32_t v =
        std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    return static_cast<std::int32_t>(v);
}
void PutInt32(std::uint8_t* p, std::int32_t value);

// A node read where its bytes lie (bytes must hold NodeSize(keyLength)), for descents
// that look at many nodes and keep none: nothing is copied.
struct NodeView {
    const std::uint8_t* bytes;
    std::size_t keyLength;

    std::int32_t Record() const { return GetInt32(bytes); }
    std::int32_t Number() const { return GetInt32(bytes + 4); }
    std::int32_t Right() const { return GetInt32(bytes + 8); }
    std::int32_t Left() const { return GetInt32(bytes + 12); }
    std::int32_t Parent() const { return GetInt32(bytes + 16); }
    std::uint8_t KeyLengthByte() const { return bytes[20]; }
    std::string_view Key() const { return {reinterpret_cast<const char*>(bytes + kNodeOverhead), keyLength}; }
};

// A node's numbers, for writing a node whose key lies elsewhere.
struct NodeNumbers {
    std::int32_t record;
    std::int32_t number;
    std::int32_t right;
    std::int32_t left;
    std::int32_t parent;
};

// bytes must hold NodeSize(keyLength); out->key is reused to avoid allocations. A key
// longer than keyLength is cut, a shorter one filled with zero bytes.
void DecodeNode(const std::uint8_t* bytes, std::size_t keyLength, Node* out);
void EncodeNode(const Node& node, std::size_t keyLength, std::uint8_t* bytes);
void EncodeNode(const NodeNumbers& numbers, std::string_view key, std::size_t keyLength, std::uint8_t* bytes);

}  // namespace store::index
