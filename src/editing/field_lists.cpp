#include "editing/field_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/codepage.h"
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

    static constexpr std::size_t kWidest = 16;

    // Adds the value of the set's width at `stored`; false when the set holds it already.
    bool Insert(const char* stored) { return Find(stored).second; }

    // The number of the value at `stored` (0, 1, ... in the order first met) and whether
    // it was new; a value wider than kWidest is never held and is always new.
    std::pair<std::uint32_t, bool> Find(const char* stored) {
        if (width_ > kWidest) return {0, true};
        Slot value = ValueAt(stored);
        Slot& slot = slots_[FreeOrEqualSlot(value)];
        if (slot.used) return {slot.id, false};
        value.id = static_cast<std::uint32_t>(count_);
        slot = value;
        if (4 * ++count_ > slots_.size()) Grow();
        return {value.id, true};
    }

    void Clear() {
        slots_.assign(kFirstSlots, Slot{});
        count_ = 0;
    }

private:
    static constexpr std::size_t kFirstSlots = 64;  // a power of two, as every size is

    struct Slot {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        bool used = false;
        std::uint32_t id = 0;
    };

    Slot ValueAt(const char* stored) const {
        Slot value{0, 0, true, 0};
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

    // Whether the history block has had to drop entries to make room.
    bool Dropped() const { return dropped_; }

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
            dropped_ = true;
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
    bool dropped_ = false;
};

// Where a record stands in the name index: its plant name upper-cased as the index key
// holds it (at full width), then its number. The first 24 bytes of the key, as three
// big-endian numbers, order most records; the whole name is compared only between names
// that agree on them.
struct NamePlace {
    std::array<std::uint64_t, 3> head{};
    std::string name;  // upper-cased at full width; filled in where it is needed
    store::table::RecordNumber record = 0;
};

class NameKeys {
public:
    explicit NameKeys(const store::table::TableLayout& layout) : name_(layout.fields.front()) {
        for (std::size_t c = 0; c < upper_.size(); ++c) upper_[c] = platform::UpCaseChar(static_cast<std::uint8_t>(c));
    }

    NamePlace HeadOf(store::table::RecordNumber n, const std::uint8_t* raw) const {
        NamePlace place;
        place.record = n;
        const auto* stored = reinterpret_cast<const std::uint8_t*>(Stored(raw));
        const auto width = static_cast<std::size_t>(name_.width);
        for (std::size_t i = 0; i < 8 * place.head.size(); ++i) {
            const std::uint8_t c = i < width ? upper_[stored[i]] : ' ';
            place.head[i / 8] = place.head[i / 8] << 8 | c;
        }
        return place;
    }
    void FillName(NamePlace& place, const std::uint8_t* raw) const {
        if (place.name.empty()) {
            place.name = platform::UpCaseText(std::string_view(Stored(raw), static_cast<std::size_t>(name_.width)));
        }
    }

private:
    const char* Stored(const std::uint8_t* raw) const { return reinterpret_cast<const char*>(raw) + name_.fileOffset; }
    const store::table::FieldInfo& name_;
    std::array<std::uint8_t, 256> upper_{};  // UpCaseChar of every code
};

bool HeadBefore(const NamePlace& a, const NamePlace& b) {
    return a.head != b.head ? a.head < b.head : a.record < b.record;
}

// Sorts places into index order; fill(place) gives the name of a place whose head ties
// another's.
template <class Fill>
void SortInNameOrder(std::vector<NamePlace>& places, const Fill& fill) {
    std::sort(places.begin(), places.end(), HeadBefore);
    for (auto run = places.begin(); run != places.end();) {
        const auto end = std::find_if(run, places.end(), [&](const NamePlace& p) { return p.head != run->head; });
        if (end - run > 1) {
            for (auto p = run; p != end; ++p) fill(*p);
            std::stable_sort(run, end, [](const NamePlace& a, const NamePlace& b) { return a.name < b.name; });
        }
        run = end;
    }
}

// The record that an index-order scan meets first among those holding each stored value
// of each scanned field, gathered in one pass in record order. Without entries dropped
// from the history block, offering only these records, in index order, adds what
// offering every record in that order adds: any other record holds only values met
// before it. A field too wide for its values to be held (a foreign table) gathers none.
class FirstHolders {
public:
    FirstHolders(const store::table::TableLayout& layout, const NameKeys& keys) : keys_(keys) {
        for (const int field : ScannedFields()) {
            if (static_cast<std::size_t>(field) > layout.fields.size()) continue;
            const auto& info = layout.fields[static_cast<std::size_t>(field - 1)];
            usable_ = usable_ && static_cast<std::size_t>(info.width) <= StoredValueSet::kWidest;
            fields_.push_back({info.fileOffset, StoredValueSet(static_cast<std::size_t>(info.width)), {}});
        }
    }
    bool Usable() const { return usable_; }

    // Record n, which comes after every record noted so far.
    void Note(store::table::RecordNumber n, const std::uint8_t* raw) {
        NamePlace place = keys_.HeadOf(n, raw);
        for (Field& field : fields_) {
            const auto [id, fresh] = field.values.Find(reinterpret_cast<const char*>(raw) + field.offset);
            if (!fresh && !Before(place, field.holders[id], raw)) continue;
            keys_.FillName(place, raw);  // a holder carries its name for the ties to come
            if (fresh) {
                field.holders.push_back(place);
            } else {
                field.holders[id] = place;
            }
        }
    }

    // The holders, each record once, in index order.
    std::vector<store::table::RecordNumber> InNameOrder() const {
        std::vector<NamePlace> places;
        for (const Field& field : fields_) places.insert(places.end(), field.holders.begin(), field.holders.end());
        SortInNameOrder(places, [](NamePlace&) {});  // their names are there
        std::vector<store::table::RecordNumber> records;
        for (const NamePlace& p : places) {
            if (records.empty() || records.back() != p.record) records.push_back(p.record);
        }
        return records;
    }

private:
    struct Field {
        std::size_t offset;
        StoredValueSet values;
        std::vector<NamePlace> holders;  // by value number
    };

    // Whether the record at place (raw its bytes) comes before the holder, which has its
    // name; the record comes after it in the file.
    bool Before(NamePlace& place, const NamePlace& holder, const std::uint8_t* raw) const {
        if (place.head != holder.head) return place.head < holder.head;
        keys_.FillName(place, raw);
        return place.name < holder.name;
    }

    const NameKeys& keys_;
    std::vector<Field> fields_;
    bool usable_ = true;
};

// Every visible record in index order.
std::vector<store::table::RecordNumber> AllInNameOrder(const NameKeys& keys, bool filtered) {
    std::vector<NamePlace> places;
    for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) break;
        if (!(filtered && store::table::IsDeletedRecord(raw))) places.push_back(keys.HeadOf(n, raw));
    }
    SortInNameOrder(places, [&keys](NamePlace& p) {
        if (const std::uint8_t* raw = store::table::PeekRawRecord(p.record)) keys.FillName(p, raw);
    });
    std::vector<store::table::RecordNumber> records;
    records.reserve(places.size());
    for (const NamePlace& p : places) records.push_back(p.record);
    return records;
}

// Offers the records in the order given; false when the history block dropped entries.
bool OfferInOrder(THistoryBlock& history, const std::vector<store::table::RecordNumber>& records) {
    ChoiceIndex choices(history, store::table::CurrentLayout());
    for (const store::table::RecordNumber n : records) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) break;  // the table layer has reported the failure
        choices.OfferRecord(raw);
    }
    return !choices.Dropped();
}

}  // namespace

std::int64_t AddFieldChoices(THistoryBlock& history, const std::function<void(std::int64_t)>& showCount) {
    const store::table::TableLayout& layout = store::table::CurrentLayout();
    const NameKeys keys(layout);
    FirstHolders holders(layout, keys);
    const bool filtered = store::table::DeletedFilterOn();
    const store::table::RecordNumber count = store::table::RecCount();
    std::int64_t scanned = 0;
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (!raw) return scanned;  // the table layer has reported the failure
        if (filtered && store::table::IsDeletedRecord(raw)) continue;
        if (holders.Usable()) holders.Note(n, raw);
        showCount(++scanned);
    }
    // When the block must drop entries, a dropped value may come back from any later
    // record: then every record is offered in index order, from the lists as they were.
    const THistoryBlock before = history;
    if (holders.Usable() && OfferInOrder(history, holders.InNameOrder())) return scanned;
    history = before;
    OfferInOrder(history, AllInNameOrder(keys, filtered));
    return scanned;
}

void UpdateFieldLists(const session::DataFileState& file) {
    if (!file.IsOpen()) return;
    views::ProgressNotice progress("Scanning for Choices", "Records scanned:");
    AddFieldChoices(HistoryBlock(), [&progress](std::int64_t count) { progress.Show(count); });
}

}  // namespace editing
