#include "editing/field_lists.h"

#include <array>
#include <set>
#include <string>

#include "session/text.h"
#include "store/record_schema.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"
#include "views/notice_windows.h"

namespace editing {
namespace {

constexpr std::size_t kEntryOverhead = 3;  // a history entry costs its length plus 3 bytes

// The fields scanned, the family first.
constexpr std::array<int, 26> ScannedFields() {
    std::array<int, 26> fields{store::kFamilyField};
    for (int n = store::kFirstChoiceField; n <= store::kLastChoiceField; ++n) {
        fields[static_cast<std::size_t>(n - store::kFirstChoiceField + 1)] = n;
    }
    return fields;
}

// The upper-cased entries of each scanned list, kept in step with the history block, so
// that each value is looked up without reading the block.
class ChoiceIndex {
public:
    explicit ChoiceIndex(THistoryBlock& history) : history_(history) { Reload(); }

    // Adds value (trimmed, not empty) to list unless the list holds it in any case.
    void Offer(int list, const std::string& value) {
        std::set<std::string>& known = upper_[static_cast<std::size_t>(list)];
        std::string key = session::UpCaseText(value);
        if (known.contains(key)) return;
        const std::size_t before = history_.Used();
        history_.Add(static_cast<std::uint8_t>(list), value);
        // When the block had to drop old entries to make room, they may be of any list.
        if (history_.Used() != before + value.size() + kEntryOverhead) {
            Reload();
        } else {
            known.insert(std::move(key));
        }
    }

private:
    void Reload() {
        for (const int field : ScannedFields()) {
            const int list = store::ChoiceListOf(field);
            std::set<std::string>& known = upper_[static_cast<std::size_t>(list)];
            known.clear();
            for (const std::string& entry : history_.Entries(static_cast<std::uint8_t>(list))) {
                known.insert(session::UpCaseText(entry));
            }
        }
    }

    THistoryBlock& history_;
    std::array<std::set<std::string>, 256> upper_;
};

}  // namespace

std::int64_t AddFieldChoices(THistoryBlock& history, const std::function<void(std::int64_t)>& showCount) {
    ChoiceIndex choices(history);
    const store::table::TableLayout& layout = store::table::CurrentLayout();
    const bool filtered = store::table::DeletedFilterOn();
    const store::table::RecordNumber count = store::table::RecCount();
    std::int64_t scanned = 0;
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) break;  // the table layer has reported the failure
        if (filtered && raw[0] == '*') continue;
        for (const int field : ScannedFields()) {
            const auto& info = layout.fields[static_cast<std::size_t>(field - 1)];
            const std::string value = session::TrimText(store::table::RawFieldText(info, raw));
            if (!value.empty()) choices.Offer(store::ChoiceListOf(field), value);
        }
        showCount(++scanned);
    }
    return scanned;
}

void UpdateFieldLists(const session::DataFileState& file) {
    if (!file.IsOpen()) return;
    views::ProgressNotice progress("Scanning for Choices", "Records scanned:");
    AddFieldChoices(HistoryBlock(), [&progress](std::int64_t count) { progress.Show(count); });
}

}  // namespace editing
