// Opening an existing index file: the file must open and read, its header must carry a
// usable key length and the signature, its record count must be the table's, and its tree
// must pass CheckIndexStructure. Messages name the file by its full path.
// IndexCheck::HeaderOnly is for a file that this process has just written and committed
// (Index_On): its tree and keys cannot fail the checks, so only the header and the file's
// length are checked, and keySum stays 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/index/node_file.h"
#include "store/index/status.h"

namespace store::index {

enum class IndexCheck { Full, HeaderOnly };

struct OpenedIndexFile {
    std::unique_ptr<NodeFile> file;
    Header header;
    std::uint64_t keySum = 0;  // from the structural check; see open_check.h
};

// With IndexCheck::Full, alongside (when given) runs while the tree is checked (see
// CheckIndexStructure); out->header is already set then.
Status OpenIndexFile(const std::string& path, std::int32_t tableRecords, const std::string& tableName,
                     OpenedIndexFile* out, IndexCheck check = IndexCheck::Full,
                     const std::function<Status()>& alongside = {});

}  // namespace store::index
