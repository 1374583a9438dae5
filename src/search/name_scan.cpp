#include "search/name_scan.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/parallel_read.h"
#include "search/name_block.h"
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

// The names AddAllNames gives to addNames at a time: few enough that a batch of views
// stays small, enough that a redraw of the list a batch costs nothing beside them.
constexpr std::size_t kBatchSize = 4096;

}  // namespace

ScanEnd AddNamesWithPrefix(std::string_view key, const ScanHooks& hooks) {
    // FIND positions the table whatever it stood on, so nothing goes to the top first:
    // a list load calls this once a line and would pay a record read for each.
    const std::string prefix = platform::UpCaseText(key);
    if (store::index::FIND(prefix) != 0) return ScanEnd::TableError;
    if (!store::index::Found()) return ScanEnd::Complete;
    std::int64_t count = 0;
    std::string nextKey;
    while (!store::table::dEOF()) {
        const std::string name = store::table::FieldText(store::kNameField);
        if (platform::UpCaseText(name).compare(0, prefix.size(), prefix) != 0) break;
        if (LowMemory(hooks)) return ScanEnd::LowMemory;
        hooks.addName(name);
        ShowCount(hooks, ++count);
        // The key begins with the upper-cased name at full width, and the keys of the names
        // with the prefix come together: a next key without it ends the walk as the next
        // record would, without reading that record.
        store::index::KeyAfter after = store::index::KeyAfter::CannotTell;
        if (store::index::KeyAfterCurrent(&nextKey, &after) != 0) return ScanEnd::TableError;
        if (after == store::index::KeyAfter::Last) break;
        if (after == store::index::KeyAfter::Key && nextKey.compare(0, prefix.size(), prefix) != 0) break;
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
    const store::table::RecordNumber count = store::table::RecCount();
    const std::size_t width = static_cast<std::size_t>(nameField.width);
    const std::size_t recordLength = store::table::CurrentLayout().recordLength;
    // The table is read by several threads at once; each adds the names of its block's
    // visible records in turn. The order they are added in does not matter: the sort
    // gives names equal in every byte side by side.
    NameBlock names(width, static_cast<std::size_t>(count));
    std::mutex adding;
    const store::table::TableCode rc = store::table::VisitRawRecords(
        platform::PassThreads(), [&](store::table::RecordNumber, store::table::RecordNumber n, const std::uint8_t* raw) {
            const std::lock_guard<std::mutex> hold(adding);
            for (store::table::RecordNumber i = 0; i < n; ++i, raw += recordLength) {
                if (!(hideDeleted && raw[0] == '*')) names.Add(store::table::RawFieldText(nameField, raw));
            }
        });
    if (rc != 0) return ScanEnd::TableError;
    names.Sort();
    std::vector<std::string_view> batch;  // stays empty without addNames
    const auto giveBatch = [&] {
        if (!batch.empty()) hooks.addNames(batch);
        batch.clear();
    };
    std::string name;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        if (LowMemory(hooks)) {
            giveBatch();
            return ScanEnd::LowMemory;
        }
        if (hooks.addNames) {
            batch.push_back(names.Name(i));
            // Sorted names lie anywhere in the block: asking for each one's bytes now, the
            // requests overlap, and the list finds the whole batch in the cache.
            __builtin_prefetch(batch.back().data());
            if (batch.size() == kBatchSize) giveBatch();
        } else {
            name.assign(names.Name(i));
            name.resize(static_cast<std::size_t>(nameField.width), ' ');
            hooks.addName(name);
        }
    }
    giveBatch();
    return ScanEnd::Complete;
}

}  // namespace search
