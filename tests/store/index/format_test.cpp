/*
 * Pins the stored layout of the index header and node by comparing encoded bytes with literal ones
 * and decoding them again, so that a moved or resized field fails.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "index_fixture.h"

namespace store::index::testing {
namespace {

TEST(IndexFormat, HeaderBytesKeepTheirPlacesAndReservedBytes) {
    std::uint8_t bytes[kHeaderBytes] = {0x31, 0x54, 7, 0, 0, 0, 9, 0, 0, 0, 56, 0xAA, 0xBB, 3, 1, 0, 0, 1, 2, 3, 4};
    const Header h = DecodeHeader(bytes);
    EXPECT_EQ(h.signature, kSignature);
    EXPECT_EQ(h.firstRecord, 7);
    EXPECT_EQ(h.lastRecord, 9);
    EXPECT_EQ(h.keyLength, 56);
    // Little-endian from byte 13: 3 + 1 * 256. The bytes not checked by name are covered by the
    // round trip below.
    EXPECT_EQ(h.recordCount, 259);
    std::uint8_t again[kHeaderBytes] = {};
    EncodeHeader(h, again);
    EXPECT_EQ(0, std::memcmp(bytes, again, kHeaderBytes));
}

TEST(IndexFormat, NodeStoresRightChildBeforeLeftChild) {
    Node node;
    node.record = 12;
    node.number = 3;
    node.right = 5;
    node.left = 4;
    node.parent = 1;
    node.key = "AB";
    std::uint8_t bytes[NodeSize(3)];
    EncodeNode(node, 3, bytes);
    // The byte after the parent is the index's key length, 3, not the length of "AB"; the short
    // key is filled up with a zero byte.
    const std::uint8_t expected[] = {12, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 3, 'A', 'B', 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof expected));
    Node back;
    DecodeNode(bytes, 3, &back);
    EXPECT_EQ(back.right, 5);
    EXPECT_EQ(back.left, 4);
    EXPECT_EQ(back.key, std::string("AB\0", 3));
}

}  // namespace
}  // namespace store::index::testing
