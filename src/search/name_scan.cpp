#include "search/name_scan.h"

#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace search {
namespace {

bool LowMemory(const ScanHooks& hooks) { return hooks.lowMemory && hooks.lowMemory(); }

void ShowCount(const ScanHooks& hooks, std::int64_t count) {
    if (hooks.showCount) hooks.showCount(count);
}

// A name with its first 16 bytes as two big-endian numbers, so that comparing those
// numbers orders names as comparing their bytes does.
struct SortedName {
    std::uint64_t head[2];
    std::string_view text;
    bool operator<(const SortedName& other) const {
        if (head[0] != other.head[0]) return head[0] < other.head[0];
        if (head[1] != other.head[1]) return head[1] < other.head[1];
        return text < other.text;
    }
};

SortedName MakeSortedName(std::string_view block, std::size_t pos, std::size_t width) {
    SortedName name{{0, 0}, block.substr(pos, width)};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint64_t byte = i < width ? static_cast<std::uint8_t>(block[pos + i]) : 0;
        name.head[i / 8] = name.head[i / 8] << 8 | byte;
    }
    return name;
}

}  // namespace

ScanEnd AddNamesWithPrefix(std::string_view key, const ScanHooks& hooks) {
    if (store::table::GoTop() != 0) return ScanEnd::TableError;
    const std::string prefix = platform::UpCaseText(key);
    if (store::index::FIND(prefix) != 0) return ScanEnd::TableError;
    if (!store::index::Found()) return ScanEnd::Complete;
    std::int64_t count = 0;
    while (!store::table::dEOF()) {
        const std::string name = store::table::FieldText(store::kNameField);
        if (platform::UpCaseText(name).compare(0, prefix.size(), prefix) != 0) break;
        if (LowMemory(hooks)) return ScanEnd::LowMemory;
        hooks.addName(name);
        ShowCount(hooks, ++count);
        if (store::table::SKIP(1) != 0) return ScanEnd::TableError;
    }
    return ScanEnd::Complete;
}

ScanEnd AddNamesContaining(int field, std::string_view key, const ScanHooks& hooks) {
    std::int64_t count = 0;
    store::table::TableCode rc = store::table::LOCATE(store::table::Field(field) + " NOCASE CONTAINED", key);
    while (rc == 0 && !store::table::dEOF()) {
        if (LowMemory(hooks)) return ScanEnd::LowMemory;
        if (!store::table::Deleted()) hooks.addName(store::table::FieldText(store::kNameField));
        ShowCount(hooks, ++count);
        rc = store::table::CONTINUE();
    }
    return rc == 0 ? ScanEnd::Complete : ScanEnd::TableError;
}

ScanEnd AddAllNames(const ScanHooks& hooks) {
    const bool hideDeleted = store::table::DeletedFilterOn();
    const store::table::FieldInfo& nameField = store::table::CurrentLayout().fields.front();
    const auto width = static_cast<std::size_t>(nameField.width);
    const store::table::RecordNumber count = store::table::RecCount();
    // All names side by side in one block; the sort compares their first 16 bytes as
    // two numbers and goes to the block only for names that share them.
    std::string block;
    block.reserve(static_cast<std::size_t>(count) * width);
    std::vector<std::uint8_t> raw;
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        if (store::table::ReadRawRecord(n, &raw) != 0) return ScanEnd::TableError;
        if (!(hideDeleted && raw[0] == '*')) block += store::table::RawFieldText(nameField, raw.data());
    }
    std::vector<SortedName> names;
    names.reserve(block.size() / width);
    for (std::size_t pos = 0; pos < block.size(); pos += width) names.push_back(MakeSortedName(block, pos, width));
    std::sort(names.begin(), names.end());
    std::string name;
    for (const SortedName& sorted : names) {
        if (LowMemory(hooks)) return ScanEnd::LowMemory;
        name.assign(sorted.text);
        hooks.addName(name);
    }
    return ScanEnd::Complete;
}

}  // namespace search
