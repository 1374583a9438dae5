#include "editing/field_lists.h"

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "session/text.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "views/notice_windows.h"

namespace editing {
namespace {

constexpr std::size_t kEntryOverhead = 3;  // a history entry costs its length plus 3 bytes

// The fields scanned, the family first.
constexpr std::array<int, 26> ScannedFields() {
    std::array<int, 26> fields{store::kFamilyField};
    for (int n = store::kFirstChoiceField; n <= store::kLastChoiceField; ++n) {
        fields[static_cast<std::size_t>(n - store::kFirstChoiceField) + 1] = n;
    }
    return fields;
}

// The stored values of one field met so far, as their raw bytes, in an open-addressed
// table. Nearly every value a scan meets has been met before, so the question asked of
// each field of every record, "is this value new?", must cost little: a value of up to 16
// bytes is held exactly as two 8-byte words (its first and its last eight bytes, which
// overlap when it is narrower than 16; one zero-padded word below 8 bytes), so the answer
// is a hash of two words and one comparison of two words, with no copy and no call. The
// table is kept at most a quarter full, so that nearly every value lies in the first slot
// looked at (a further step costs a mispredicted branch). Wider values are never held:
// Insert calls each of them new.
class StoredValueSet {
public:
    explicit StoredValueSet(std::size_t width) : width_(width) { Clear(); }

    // Adds the value of the set's width at `stored`; false when the set holds it already.
    bool Insert(const char* stored) {
        if (width_ > kWidest) return true;
        const Slot value = ValueAt(stored);
        Slot& slot = slots_[FreeOrEqualSlot(value)];
        if (slot.used) return false;
        slot = value;
        if (4 * ++count_ > slots_.size()) Grow();
        return true;
    }

    void Clear() {
        slots_.assign(kFirstSlots, Slot{});
        count_ = 0;
    }

private:
    static constexpr std::size_t kWidest = 16;
    static constexpr std::size_t kFirstSlots = 64;  // a power of two, as every size is

    struct Slot {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        bool used = false;
    };

    Slot ValueAt(const char* stored) const {
        Slot value{0, 0, true};
        if (width_ < 8) {
            std::memcpy(&value.first, stored, width_);
        } else {
            std::memcpy(&value.first, stored, 8);
            std::memcpy(&value.last, stored + width_ - 8, 8);
        }
        return value;
    }

    // The slot holding value, or else the free slot where it belongs; the search starts at
    // the slot that the top bits of the value's hash name.
    std::size_t FreeOrEqualSlot(const Slot& value) const {
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t hash = (value.first ^ (value.last * 0xBF58476D1CE4E5B9ull)) * 0x9E3779B97F4A7C15ull;
        std::size_t at = static_cast<std::size_t>(hash >> (64 - std::countr_zero(slots_.size())));
        while (slots_[at].used && ((slots_[at].first ^ value.first) | (slots_[at].last ^ value.last)) != 0) {
            at = (at + 1) & mask;
        }
        return at;
    }

    void Grow() {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& value : old) {
            if (value.used) slots_[FreeOrEqualSlot(value)] = value;
        }
    }

    std::size_t width_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Text hashing that also takes string views, so that a value is looked up without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The scanned fields with the entries of their lists as the history block holds them,
// kept in step with it so that a value is looked up without reading the block.
class ChoiceIndex {
public:
    ChoiceIndex(THistoryBlock& history, const store::table::TableLayout& layout) : history_(history) {
        for (const int field : ScannedFields()) {
            if (static_cast<std::size_t>(field) > layout.fields.size()) continue;  // the table has no such field
            const auto& info = layout.fields[static_cast<std::size_t>(field - 1)];
            const auto width = static_cast<std::size_t>(info.width);
            const auto list = static_cast<std::uint8_t>(store::ChoiceListOf(field));
            fields_.push_back({info.fileOffset, width, list, StoredValueSet(width), {}});
        }
        Reload();
    }

    // Offers every scanned field of the raw record to its list.
    void OfferRecord(const std::uint8_t* raw) {
        for (Scanned& field : fields_) {
            const char* stored = reinterpret_cast<const char*>(raw) + field.offset;
            if (field.met.Insert(stored)) Offer(field, std::string_view(stored, field.width));
        }
    }

private:
    // A scanned field: where it lies in the raw record, its list, the stored values met
    // since the lists were last loaded (each one already offered), and its list's entries
    // upper-cased.
    struct Scanned {
        std::size_t offset;
        std::size_t width;
        std::uint8_t list;
        StoredValueSet met;
        TextSet upper;
    };

    // Adds the stored value, trimmed, to the field's list unless it is empty or the list
    // holds it in any case.
    void Offer(Scanned& field, std::string_view stored) {
        const std::string value = session::TrimText(stored);
        if (value.empty()) return;
        std::string upper = session::UpCaseText(value);
        if (field.upper.contains(upper)) return;
        const std::size_t before = history_.Used();
        history_.Add(field.list, value);
        // When the block had to drop old entries to make room, they may be of any list.
        if (history_.Used() != before + value.size() + kEntryOverhead) {
            Reload();
        } else {
            field.upper.insert(std::move(upper));
        }
    }

    void Reload() {
        for (Scanned& field : fields_) {
            field.met.Clear();
            field.upper.clear();
            for (const std::string& entry : history_.Entries(field.list)) {
                field.upper.insert(session::UpCaseText(entry));
            }
        }
    }

    THistoryBlock& history_;
    std::vector<Scanned> fields_;
};

}  // namespace

std::int64_t AddFieldChoices(THistoryBlock& history, const std::function<void(std::int64_t)>& showCount) {
    ChoiceIndex choices(history, store::table::CurrentLayout());
    const bool filtered = store::table::DeletedFilterOn();
    const store::table::RecordNumber count = store::table::RecCount();
    std::int64_t scanned = 0;
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) break;  // the table layer has reported the failure
        if (filtered && store::table::IsDeletedRecord(raw)) continue;
        choices.OfferRecord(raw);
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
