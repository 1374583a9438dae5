#include "editing/field_lists.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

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

// Text hashing that also takes string views, so that a stored value is looked up without
// a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The entries of each scanned list as the history block holds them, kept in step with it so
// that a value is looked up without reading the block: `upper` holds the entries upper-
// cased; `seen` the values already found in the list in any case, exactly as they were met
// (most values repeat, and those need no upper-casing).
class ChoiceIndex {
public:
    explicit ChoiceIndex(THistoryBlock& history) : history_(history) { Reload(); }

    // Adds the stored value, trimmed, to list unless it is empty or the list holds it in
    // any case.
    void Offer(int list, std::string_view stored) {
        Known& known = lists_[static_cast<std::size_t>(list)];
        RecentSlot& recent = known.recent[RecentSlotOf(stored)];
        if (recent.stored == stored) return;  // met before, as stored: nothing to add
        const std::string value = session::TrimText(stored);
        if (!value.empty()) Add(known, list, value);
        recent.stored.assign(stored);
    }

private:
    static constexpr std::size_t kRecentSlots = 64;
    // A stored value met before (full width, blanks and all), so that the common case, a
    // value that repeats, costs one comparison of its bytes.
    struct RecentSlot {
        std::string stored;
    };
    struct Known {
        TextSet upper;
        TextSet seen;
        std::array<RecentSlot, kRecentSlots> recent;
    };

    // Eight bytes at a time: the scan hashes 26 values of every record.
    static std::size_t RecentSlotOf(std::string_view stored) {
        std::uint64_t h = stored.size();
        std::size_t at = 0;
        for (; at + 8 <= stored.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, stored.data() + at, 8);
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, stored.data() + at, stored.size() - at);
        h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>((h >> 32) % kRecentSlots);
    }

    void Add(Known& known, int list, const std::string& value) {
        if (known.seen.find(value) != known.seen.end()) return;
        std::string upper = session::UpCaseText(value);
        if (known.upper.contains(upper)) {
            known.seen.emplace(value);
            return;
        }
        const std::size_t before = history_.Used();
        history_.Add(static_cast<std::uint8_t>(list), value);
        // When the block had to drop old entries to make room, they may be of any list.
        if (history_.Used() != before + value.size() + kEntryOverhead) {
            Reload();
        } else {
            known.upper.insert(std::move(upper));
            known.seen.emplace(value);
        }
    }

    void Reload() {
        for (const int field : ScannedFields()) {
            const int list = store::ChoiceListOf(field);
            Known& known = lists_[static_cast<std::size_t>(list)];
            known = Known{};
            for (const std::string& entry : history_.Entries(static_cast<std::uint8_t>(list))) {
                known.upper.insert(session::UpCaseText(entry));
            }
        }
    }

    THistoryBlock& history_;
    std::array<Known, 256> lists_;
};

}  // namespace

std::int64_t AddFieldChoices(THistoryBlock& history, const std::function<void(std::int64_t)>& showCount) {
    ChoiceIndex choices(history);
    const store::table::TableLayout& layout = store::table::CurrentLayout();
    // Where each scanned field lies in the raw record and which list it feeds, worked out once.
    struct Scanned {
        std::size_t offset;
        std::size_t width;
        int list;
    };
    std::array<Scanned, ScannedFields().size()> scannedFields{};
    for (std::size_t i = 0; i < scannedFields.size(); ++i) {
        const int field = ScannedFields()[i];
        const auto& info = layout.fields[static_cast<std::size_t>(field - 1)];
        scannedFields[i] = {info.fileOffset, static_cast<std::size_t>(info.width), store::ChoiceListOf(field)};
    }
    const bool filtered = store::table::DeletedFilterOn();
    const store::table::RecordNumber count = store::table::RecCount();
    std::int64_t scanned = 0;
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) break;  // the table layer has reported the failure
        if (filtered && raw[0] == '*') continue;
        for (const Scanned& field : scannedFields) {
            choices.Offer(field.list, std::string_view(reinterpret_cast<const char*>(raw) + field.offset, field.width));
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
