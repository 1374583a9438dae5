#include "search/name_scan.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/blanks.h"
#include "platform/codepage.h"
#include "platform/parallel_read.h"
#include "search/name_block.h"
#include "session/text.h"
#include "store/index/index_commands.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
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

// The walk of AddNamesWithPrefix from FIND(prefix), prefix upper-cased; with wholeNames
// only the names that equal it trimmed, which come first in key order among those that
// begin with it (a name's key is the name padded with blanks).
ScanEnd AddNamesFrom(const std::string& prefix, bool wholeNames, const ScanHooks& hooks) {
    // FIND positions the table whatever it stood on, so nothing goes to the top first:
    // a list load calls this once a line and would pay a record read for each.
    if (store::index::FIND(prefix) != 0) return ScanEnd::TableError;
    if (!store::index::Found()) return ScanEnd::Complete;
    std::int64_t count = 0;
    std::string nextKey;
    while (!store::table::dEOF()) {
        const std::string name = store::table::FieldText(store::kNameField);
        const std::string upper = platform::UpCaseText(name);
        if (upper.compare(0, prefix.size(), prefix) != 0) break;
        if (wholeNames && session::TrimmedView(upper) != prefix) break;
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

}  // namespace

ScanEnd AddNamesWithPrefix(std::string_view key, const ScanHooks& hooks) {
    return AddNamesFrom(platform::UpCaseText(key), false, hooks);
}

ScanEnd AddNamesEqualTo(std::string_view name, const ScanHooks& hooks) {
    const std::string key = platform::UpCaseText(session::TrimmedView(name));
    return key.empty() ? ScanEnd::Complete : AddNamesFrom(key, true, hooks);
}

ScanEnd ForEachMatchInRecordOrder(const std::function<bool(const std::uint8_t* raw)>& test,
                                  const std::function<bool(std::optional<std::string_view> name)>& match,
                                  const std::function<void(std::int64_t records)>& blockDone) {
    const store::table::TableLayout& layout = store::table::CurrentLayout();
    const store::table::FieldInfo& nameField = layout.fields[store::kNameField - 1];
    // Each thread keeps the matches of its block, one after the other: a length byte and
    // the name without its trailing blanks, or kDeletedMatch alone for a deleted record.
    // The blocks are then gone through in record order.
    constexpr char kDeletedMatch = '\xff';
    struct Block {
        store::table::RecordNumber records;
        std::string found;
    };
    std::mutex keeping;
    std::map<store::table::RecordNumber, Block> blocks;
    const store::table::TableCode rc = store::table::VisitRawRecords(
        platform::PassThreads(), [&](store::table::RecordNumber first, store::table::RecordNumber n, const std::uint8_t* raw) {
            std::string found;
            for (store::table::RecordNumber i = 0; i < n; ++i, raw += layout.recordLength) {
                if (!test(raw)) continue;
                if (store::table::IsDeletedRecord(raw)) {
                    found += kDeletedMatch;
                    continue;
                }
                const std::string_view name = platform::TrimBlanksRight(store::table::RawFieldText(nameField, raw));
                found += static_cast<char>(name.size());
                found += name;
            }
            const std::lock_guard<std::mutex> hold(keeping);
            blocks.emplace(first, Block{n, std::move(found)});
        });
    if (rc != 0) return ScanEnd::TableError;
    for (const auto& [first, block] : blocks) {
        const std::string& found = block.found;
        for (std::size_t at = 0; at < found.size();) {
            std::optional<std::string_view> name;
            if (found[at] == kDeletedMatch) {
                ++at;
            } else {
                const auto length = static_cast<std::uint8_t>(found[at]);
                name = std::string_view(found).substr(at + 1, length);
                at += 1 + length;
            }
            if (!match(name)) return ScanEnd::LowMemory;
        }
        blockDone(block.records);
    }
    return ScanEnd::Complete;
}

ScanEnd AddNamesContaining(int field, std::string_view key, const ScanHooks& hooks) {
    store::table::RecordTest matches;
    if (store::table::MakeLocateTest(store::table::Field(field) + " NOCASE CONTAINED", key, &matches) != 0) {
        return ScanEnd::TableError;
    }
    const auto width = static_cast<std::size_t>(store::table::CurrentLayout().fields[store::kNameField - 1].width);
    std::int64_t count = 0;
    std::string name;
    return ForEachMatchInRecordOrder(
        matches,
        [&](std::optional<std::string_view> found) {
            if (LowMemory(hooks)) return false;
            if (found) {
                name.assign(*found);
                name.resize(width, ' ');
                hooks.addName(name);
            }
            ShowCount(hooks, ++count);
            return true;
        },
        [](std::int64_t) {});
}

ScanEnd AddAllNames(const ScanHooks& hooks) {
    const bool hideDeleted = store::table::DeletedFilterOn();
    const store::table::FieldInfo& nameField = store::table::CurrentLayout().fields.front();
    const std::size_t width = static_cast<std::size_t>(nameField.width);
    const std::size_t recordLength = store::table::CurrentLayout().recordLength;
    // The table is read by several threads at once; each gathers the names of the visible
    // records it reads in a part of its own, and the parts join the whole at the end. The
    // order they come in does not matter: the sort gives names equal in every byte side by side.
    std::mutex finding;
    std::map<std::thread::id, NameBlock::Part> parts;
    const store::table::TableCode rc = store::table::VisitRawRecords(
        platform::PassThreads(), [&](store::table::RecordNumber, store::table::RecordNumber n, const std::uint8_t* raw) {
            NameBlock::Part* part = nullptr;
            {
                const std::lock_guard<std::mutex> hold(finding);
                part = &parts[std::this_thread::get_id()];
            }
            for (store::table::RecordNumber i = 0; i < n; ++i, raw += recordLength) {
                if (hideDeleted && store::table::IsDeletedRecord(raw)) continue;
                part->Add(store::table::RawFieldText(nameField, raw));
            }
        });
    NameBlock names;
    for (auto& [thread, part] : parts) names.Append(std::move(part));
    if (rc != 0) return ScanEnd::TableError;
    bool stopped = false;
    std::string padded;
    names.SortAndGive(kBatchSize, [&](std::span<const std::string_view> run) {
        std::size_t passed = 0;
        for (; passed < run.size() && !(stopped = LowMemory(hooks)); ++passed) {
            if (hooks.addNames) continue;  // the run goes at once when it has passed
            padded.assign(run[passed]);
            padded.resize(width, ' ');
            hooks.addName(padded);
        }
        if (hooks.addNames && passed != 0) hooks.addNames(run.first(passed));
        return !stopped;
    });
    return stopped ? ScanEnd::LowMemory : ScanEnd::Complete;
}

}  // namespace search
