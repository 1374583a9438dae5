// Small helpers for index tests: build a file from a list of keys (key i belongs to record
// i + 1), open it as a tree, walk it, and read or patch raw nodes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/index/index_file_open.h"
#include "store/index/index_tree.h"
#include "store/index/node_format.h"
#include "store/index/tree_build.h"
#include "support/temp_dir.h"

namespace store::index::testing {

// The supplier keeps a reference to the vector, so the vector must outlive it. Record numbers
// start at 1: record 1 gets keys[0].
inline KeySupplier KeysOf(const std::vector<std::string>& keys) {
    return [&keys](std::int32_t record, std::string* key) {
        *key = keys[static_cast<std::size_t>(record - 1)];
        return Ok();
    };
}

// A failed build is reported but does not stop the caller, which still gets the path.
inline std::string BuildFile(const testing_support::TempDir& dir, const std::vector<std::string>& keys,
                             std::size_t keyLength, const BuildLimits& limits = {}) {
    const std::string path = dir / "T.IND";
    Status s = WriteIndexFile(path, keyLength, static_cast<std::int32_t>(keys.size()), KeysOf(keys), limits);
    EXPECT_TRUE(s.ok()) << s.message;
    return path;
}

// On failure the status is returned and *tree is left as it was; a tree is made only from a file
// that passed OpenIndexFile. The name T.DBF is there for the text of the record count message.
inline Status OpenTree(const std::string& path, std::int32_t records, std::unique_ptr<IndexTree>* tree) {
    OpenedIndexFile opened;
    if (Status s = OpenIndexFile(path, records, "T.DBF", &opened); !s.ok()) return s;
    *tree = std::make_unique<IndexTree>(std::move(opened), path, "DBF Area 1, Order 1");
    return Ok();
}

inline std::unique_ptr<IndexTree> MustOpen(const std::string& path, std::int32_t records) {
    std::unique_ptr<IndexTree> tree;
    Status s = OpenTree(path, records, &tree);
    EXPECT_TRUE(s.ok()) << s.message;
    return tree;
}

// Records in key order, by NextKey from the first key.
inline std::vector<std::int32_t> WalkForward(IndexTree& tree) {
    std::vector<std::int32_t> records;
    std::int32_t record = 0;
    EXPECT_TRUE(tree.First(&record).ok());
    // An empty index is at its end right after First, and record then holds no entry to collect.
    if (tree.Eof()) return records;
    records.push_back(record);
    while (true) {
        Status s = tree.Next(&record);
        EXPECT_TRUE(s.ok()) << s.message;
        // An error ends the walk as well as the end of the index, so a failing Next cannot loop
        // forever.
        if (!s.ok() || tree.Eof()) break;
        records.push_back(record);
    }
    return records;
}

// The mirror of WalkForward: on a sound tree it gives the same records in reverse order.
inline std::vector<std::int32_t> WalkBackward(IndexTree& tree) {
    std::vector<std::int32_t> records;
    std::int32_t record = 0;
    EXPECT_TRUE(tree.Last(&record).ok());
    if (tree.Bof()) return records;
    records.push_back(record);
    while (true) {
        Status s = tree.Prev(&record);
        EXPECT_TRUE(s.ok()) << s.message;
        if (!s.ok() || tree.Bof()) break;
        records.push_back(record);
    }
    return records;
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be opened again at once. Truncation matters when the new bytes are fewer than the old.
inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where node n starts in the file.
inline std::size_t NodeOffset(std::size_t keyLength, std::int32_t n) {
    // The header takes slot 0, which is as wide as a node, so node 1 starts one node size into the
    // file.
    return static_cast<std::size_t>(n) * NodeSize(keyLength);
}

// There is no bounds check: bytes must hold the whole of node n.
inline Node NodeAt(const std::string& bytes, std::size_t keyLength, std::int32_t n) {
    Node node;
    DecodeNode(reinterpret_cast<const std::uint8_t*>(bytes.data()) + NodeOffset(keyLength, n), keyLength, &node);
    return node;
}

inline Header HeaderOf(const std::string& bytes) {
    return DecodeHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// Overwrites the little-endian longint at byte offset `field` of node n.
inline void PatchInt32(std::string& bytes, std::size_t keyLength, std::int32_t n, std::size_t field, std::int32_t value) {
    // With n = 0 the field is an offset into the header, for example 13 for the record count. The
    // bytes change only in memory until WriteAll.
    PutInt32(reinterpret_cast<std::uint8_t*>(bytes.data()) + NodeOffset(keyLength, n) + field, value);
}

// The tree over a file opened for writing with its nodes read as `reads` says, without the
// open check (the file was just built).
inline std::unique_ptr<IndexTree> OpenWith(const std::string& path, NodeReads reads) {
    platform::File file;
    EXPECT_EQ(file.Open(path, platform::OpenMode::ReadWrite), 0);
    const std::string bytes = ReadAll(path);
    OpenedIndexFile opened;
    opened.header = HeaderOf(bytes);
    const auto nodes = static_cast<std::int32_t>(bytes.size() / NodeSize(opened.header.keyLength));
    opened.file = std::make_unique<NodeFile>(std::move(file), opened.header.keyLength, nodes, reads);
    return std::make_unique<IndexTree>(std::move(opened), path, "DBF Area 1, Order 1");
}

}  // namespace store::index::testing
