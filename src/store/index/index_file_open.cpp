/*
 * Opens an index file for update, judges its header and length, and hands it on as a NodeFile. The
 * checks run from the cheap to the costly and lean on each other: the length test needs a key
 * length already found usable, and the tree check needs the node count taken from the length.
 * out->file is filled last, so after a failure it is as the caller passed it, though out->header
 * may be set.
 */
#include "store/index/index_file_open.h"

#include <array>

#include "store/index/open_check.h"

namespace store::index {

using platform::DosCode;
using platform::File;

Status OpenIndexFile(const std::string& path, std::int32_t tableRecords, const std::string& tableName,
                     OpenedIndexFile* out, IndexCheck check, const std::function<Status()>& alongside) {
    File file;
    if (DosCode rc = file.OpenForUpdate(path)) {  // a read-only index can still be used to read
        return Fail(rc, "Unable to open index: " + path);
    }
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    std::size_t got = 0;
    if (DosCode rc = file.ReadAt(0, bytes.data(), bytes.size(), &got)) {
        return Fail(rc, "Error reading index file: " + path);
    }
    const Header header = DecodeHeader(bytes.data());
    // The array is zero-filled, so a file shorter than a header is decoded without stray bytes and
    // refused here.
    if (got != bytes.size() || header.keyLength == 0 || header.keyLength > kMaxKeyLength) {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(path, "Invalid node size"));
    }
    if (header.signature != kSignature) {
        return Fail(store::table::kIndexVersionMismatch, "Index file version mismatch: " + path);
    }
    if (header.recordCount != tableRecords) {
        return Fail(store::table::kIndexCorrupted,
                    "Index file corrupted. \r\nRecord count mismatch between " + path + " and " + tableName);
    }
    std::int64_t size = 0;
    if (DosCode rc = file.Size(&size)) return Fail(rc, "Error reading index file: " + path);
    const auto nodeSize = static_cast<std::int64_t>(NodeSize(header.keyLength));
    // The quotient becomes the 32-bit node count, hence the upper bound.
    if (size % nodeSize != 0 || size / nodeSize > INT32_MAX) {
        return Fail(store::table::kIndexCorrupted, CorruptedMessage(path, "Invalid file length"));
    }
    auto nodes =
        std::make_unique<NodeFile>(std::move(file), header.keyLength, static_cast<std::int32_t>(size / nodeSize));
    out->header = header;  // alongside may read it
    if (check == IndexCheck::Full) {
        if (Status s = CheckIndexStructure(*nodes, header, tableRecords, path, &out->keySum, alongside); !s.ok()) return s;
    }
    out->file = std::move(nodes);
    return Ok();
}

}  // namespace store::index
