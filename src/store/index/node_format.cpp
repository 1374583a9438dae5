/*
 * Converts headers and nodes between their structs and the index file's byte layout, field by
 * field, so host byte order and struct padding stay out of the file. Integers pass through
 * PutInt32 and GetInt32, which work on single bytes and so need no alignment. The decoders, the
 * encoders and NodeView share the same offsets and must change together.
 */
#include "store/index/node_format.h"

#include <algorithm>
#include <cstring>

namespace store::index {

void PutInt32(std::uint8_t* p, std::int32_t value) {
    // Unsigned, so the shifts work on the plain bit pattern: -2 is stored as FE FF FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

Header DecodeHeader(const std::uint8_t* bytes) {
    Header h;
    h.signature = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    h.firstRecord = GetInt32(bytes + 2);
    h.lastRecord = GetInt32(bytes + 6);
    h.keyLength = bytes[10];
    std::copy_n(bytes + 11, 2, h.reserved1.begin());
    h.recordCount = GetInt32(bytes + 13);
    std::copy_n(bytes + 17, 4, h.reserved2.begin());
    return h;
}

void EncodeHeader(const Header& h, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(h.signature);
    bytes[1] = static_cast<std::uint8_t>(h.signature >> 8);
    PutInt32(bytes + 2, h.firstRecord);
    PutInt32(bytes + 6, h.lastRecord);
    bytes[10] = h.keyLength;
    std::copy(h.reserved1.begin(), h.reserved1.end(), bytes + 11);
    PutInt32(bytes + 13, h.recordCount);
    std::copy(h.reserved2.begin(), h.reserved2.end(), bytes + 17);
}

void DecodeNode(const std::uint8_t* bytes, std::size_t keyLength, Node* out) {
    out->record = GetInt32(bytes);
    out->number = GetInt32(bytes + 4);
    out->right = GetInt32(bytes + 8);
    out->left = GetInt32(bytes + 12);
    out->parent = GetInt32(bytes + 16);
    // Kept as stored, while the key's extent comes from the argument, so a caller can compare the
    // two.
    out->keyLengthByte = bytes[20];
    out->key.assign(reinterpret_cast<const char*>(bytes + kNodeOverhead), keyLength);
}

void EncodeNode(const Node& node, std::size_t keyLength, std::uint8_t* bytes) {
    // Follows NodeNumbers' declaration order, right before left; all five are the same type, so a
    // swap would still compile.
    EncodeNode({node.record, node.number, node.right, node.left, node.parent}, node.key, keyLength, bytes);
}

void EncodeNode(const NodeNumbers& numbers, std::string_view key, std::size_t keyLength, std::uint8_t* bytes) {
    PutInt32(bytes, numbers.record);
    PutInt32(bytes + 4, numbers.number);
    PutInt32(bytes + 8, numbers.right);
    PutInt32(bytes + 12, numbers.left);
    PutInt32(bytes + 16, numbers.parent);
    bytes[20] = static_cast<std::uint8_t>(keyLength);
    const std::size_t copied = std::min(key.size(), keyLength);
    std::memcpy(bytes + kNodeOverhead, key.data(), copied);
    // The minimum above keeps this count from wrapping. A 7-byte key with keyLength 10 gets zeros
    // at bytes 28 to 30, replacing whatever a reused buffer held.
    std::memset(bytes + kNodeOverhead + copied, 0, keyLength - copied);
}

}  // namespace store::index
