#include "search/name_scan.h"

#include <algorithm>
#include <string>
#include <string_view>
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

// The names of a table for sorting, kept small: each name once without its trailing
// blanks in one block, and per name its first 16 bytes (blank-padded, as stored) as two
// big-endian numbers beside its place in the block. Names compare as their full-width
// stored bytes do: by the numbers, then by the rest, a shorter name padded with blanks.
class NameBlock {
public:
    NameBlock(std::size_t width, std::size_t expected) : width_(width) {
        entries_.reserve(expected);
        text_.reserve(expected * width);  // only the bytes written become resident
    }
    void Add(std::string_view stored) {
        const std::size_t end = stored.find_last_not_of(' ');
        const std::string_view name = stored.substr(0, end == std::string_view::npos ? 0 : end + 1);
        Entry entry{{Head(name, 0), Head(name, 8)}, text_.size() << kLengthBits | name.size()};
        text_ += name;
        entries_.push_back(entry);
    }
    void Sort() {
        std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
            if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
            if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
            return PaddedLess(Text(a), Text(b));
        });
    }
    std::size_t Count() const { return entries_.size(); }
    // Name i in sorted order at full width, as stored.
    void Get(std::size_t i, std::string* name) const {
        name->assign(Text(entries_[i]));
        name->resize(width_, ' ');
    }

private:
    static constexpr unsigned kLengthBits = 8;  // a C field is at most 254 wide
    struct Entry {
        std::uint64_t head[2];
        std::uint64_t place;  // offset in the block << kLengthBits | length
    };

    static std::uint64_t Head(std::string_view name, std::size_t from) {
        std::uint64_t head = 0;
        for (std::size_t i = from; i < from + 8; ++i) {
            head = head << 8 | (i < name.size() ? static_cast<std::uint8_t>(name[i]) : std::uint8_t{' '});
        }
        return head;
    }
    static bool PaddedLess(std::string_view a, std::string_view b) {
        const std::size_t common = std::min(a.size(), b.size());
        if (const int order = a.substr(0, common).compare(b.substr(0, common))) return order < 0;
        const std::string_view rest = a.size() > common ? a.substr(common) : b.substr(common);
        for (char c : rest) {
            if (c != ' ') return (static_cast<std::uint8_t>(c) > ' ') == (b.size() > common);
        }
        return false;
    }
    std::string_view Text(const Entry& e) const {
        return std::string_view(text_).substr(e.place >> kLengthBits, e.place & ((1u << kLengthBits) - 1));
    }

    std::size_t width_;
    std::vector<Entry> entries_;
    std::string text_;
};

}  // namespace

ScanEnd AddNamesWithPrefix(std::string_view key, const ScanHooks& hooks) {
    // FIND positions the table whatever it stood on, so nothing goes to the top first:
    // a list load calls this once a line and would pay a record read for each.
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
    const store::table::RecordNumber count = store::table::RecCount();
    NameBlock names(static_cast<std::size_t>(nameField.width), static_cast<std::size_t>(count));
    for (store::table::RecordNumber n = 1; n <= count; ++n) {
        const std::uint8_t* raw = store::table::PeekRawRecord(n);  // the name is all it needs: no copy
        if (!raw) return ScanEnd::TableError;
        if (!(hideDeleted && raw[0] == '*')) names.Add(store::table::RawFieldText(nameField, raw));
    }
    names.Sort();
    std::string name;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        if (LowMemory(hooks)) return ScanEnd::LowMemory;
        names.Get(i, &name);
        hooks.addName(name);
    }
    return ScanEnd::Complete;
}

}  // namespace search
