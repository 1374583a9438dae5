#include "search/list_file.h"

#include "framework/string_collection.h"

namespace search {

std::string ListFileBytes(const TStringCollection& names) {
    std::size_t size = 0;
    names.ForEach([&size](const std::string& name) { size += name.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    names.ForEach([&bytes](const std::string& name) { bytes.append(name).append("\r\n"); });
    return bytes;
}

}  // namespace search
