/*
 * Loads the first four fields of a table's undeleted records into memory and finds the records
 * where one of them holds a given text. ReadNameCatalogue reads the file in blocks and hands each
 * record to Add, which keeps the first and fourth fields in one long string and stores each
 * different value of the second and third once, under a number. Find matches those values first,
 * then lets FindIn scan stretches of records on several threads and merges their best hits by
 * Before. The threads share the arrays without a lock, so filling must be over before a search
 * starts.
 */
#include "store/name_catalogue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/blanks.h"
#include "platform/codepage.h"
#include "platform/worker_threads.h"
#include "store/table/dbf_layout.h"
#include "store/table/record_view.h"

namespace store {
namespace {

const std::array<std::uint8_t, 256> kFold = [] {
    std::array<std::uint8_t, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<std::size_t>(c)] = platform::FoldForFinding(static_cast<std::uint8_t>(c));
    fold[0] = ' ';  // a zero byte parts the fields of the catalogue
    return fold;
}();

// The first bytes read to find the header: the longest header (255 fields) fits.
constexpr std::size_t kHeadBytes = 32 + 32 * table::kMaxFields + 1;
// The records read at a time, and so how often a stop request is seen.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
// The most text a catalogue holds: its offsets are 32 bits.
constexpr std::size_t kMostText = std::numeric_limits<std::uint32_t>::max();

// Trailing blanks are dropped before folding, so the padding of a fixed-width field takes no room
// and cannot match a search.
void AppendFolded(std::string& out, std::string_view stored) {
    for (const char c : platform::TrimBlanksRight(stored))
        out += static_cast<char>(kFold[static_cast<std::uint8_t>(c)]);
}

// Packs the first eight bytes with the first one highest, so comparing two keys as numbers orders
// the texts as comparing their bytes would. Shorter texts are filled up with zeros and sort first:
// "ab" gives 0x6162000000000000. Equal keys decide nothing beyond the eighth byte, so Before then
// compares the whole names.
std::uint64_t KeyOf(std::string_view folded) {
    std::uint64_t key = 0;
    for (std::size_t b = 0; b < 8; ++b)
        key = key << 8 | (b < folded.size() ? static_cast<std::uint8_t>(folded[b]) : 0U);
    return key;
}

// FNV-1a, with the high bits mixed into the low ones at the end because the slot mask keeps only
// the low bits.
std::size_t HashOf(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

// Folds a search text through the same table as the stored fields, without which the byte
// comparisons in Find would miss matches. Trailing blanks are kept here: "rosa " finds "rosa alba"
// but not a field that holds just "rosa".
std::string FoldText(std::string_view text) {
    std::string folded;
    for (const char c : text) folded += static_cast<char>(kFold[static_cast<std::uint8_t>(c)]);
    return folded;
}

// Returns the number of the value, storing it only when it is new. A slot holds a value's number
// plus one, and 0 means empty; a collision moves on to the next slot, wrapping at the end. Growing
// before the table is more than half full guarantees an empty slot, so the loop ends: with 64
// slots, the 33rd value calls Grow first, which makes 256.
std::uint32_t NameCatalogue::Values::Add(std::string_view folded) {
    if (slots_.size() < 2 * (Count() + 1)) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf(folded) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0) {
            text_ += folded;
            starts_.push_back(static_cast<std::uint32_t>(text_.size()));
            // Count already includes the new value here, so it is the value's number plus one.
            slots_[slot] = static_cast<std::uint32_t>(Count());
            return static_cast<std::uint32_t>(Count() - 1);
        }
        if (Text(slots_[slot] - 1) == folded) return slots_[slot] - 1;
    }
}

// Rebuilds the slots from the stored texts alone. The size stays a power of two, which the masks
// rely on. The values are known to differ, so each just takes the first empty slot without
// comparing texts.
void NameCatalogue::Values::Grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, std::bit_ceil(4 * (Count() + 1))));
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t n = 0; n < Count(); ++n) {
        std::size_t slot = HashOf(Text(n)) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = n + 1;
    }
    slots_ = std::move(slots);
}

// Counts the text as if it were new, so near the limit a value that is already stored can be
// refused too.
bool NameCatalogue::Values::Fits(std::string_view folded) const { return text_.size() + folded.size() <= kMostText; }

std::size_t NameCatalogue::Values::Bytes() const {
    return text_.capacity() + (starts_.capacity() + slots_.capacity()) * sizeof(std::uint32_t);
}

// Text by number needs no slots, so searching still works afterwards. A later Add finds the table
// empty and has Grow build it again.
void NameCatalogue::Values::Shrink() {
    text_.shrink_to_fit();
    starts_.shrink_to_fit();
    slots_ = {};
}

// Appends one record, or returns false and leaves the catalogue's contents as they were when a
// text would outgrow its 32-bit offsets. In own_ a record is a zero byte, the name, a zero byte
// and the ID code: "rosa" with "ab12" takes 10 bytes, the name at offset 1 and the code at 6. The
// entries pushed below all share the record's index.
bool NameCatalogue::Add(std::uint32_t record, const std::string_view (&fields)[kFields]) {
    std::string common;
    std::string family;
    AppendFolded(common, fields[1]);
    AppendFolded(family, fields[2]);
    const std::size_t before = own_.size();
    own_ += '\0';
    AppendFolded(own_, fields[0]);
    const std::string_view name(own_.data() + before + 1, own_.size() - before - 1);
    // The key is taken before the next append, which may move the buffer that name points into.
    nameKeys_.push_back(KeyOf(name));
    own_ += '\0';
    AppendFolded(own_, fields[3]);
    // Both values are checked before either is added, so that a refusal has only own_ and
    // nameKeys_ to undo.
    if (own_.size() > kMostText || !commons_.Fits(common) || !families_.Fits(family)) {
        own_.resize(before);
        nameKeys_.pop_back();
        return false;
    }
    starts_.push_back(static_cast<std::uint32_t>(own_.size()));
    records_.push_back(record);
    commonOf_.push_back(commons_.Add(common));
    familyOf_.push_back(families_.Add(family));
    return true;
}

// Estimates the room for all records from the average so far, plus a tenth and one block:
// 4,000,000 bytes for 100,000 records make 40 each, so a million records reserve 44,000,000 bytes
// and the block. A low estimate costs only a later reallocation. With no record yet there is no
// average to divide by.
void NameCatalogue::ReserveLike(std::size_t records) {
    if (Count() == 0) return;
    own_.reserve(own_.size() / Count() * records / 10 * 11 + kBlockBytes);
    for (auto* numbers : {&starts_, &records_, &commonOf_, &familyOf_}) numbers->reserve(records + 1);
    nameKeys_.reserve(records);
}

void NameCatalogue::Shrink() {
    own_.shrink_to_fit();
    for (auto* numbers : {&starts_, &records_, &commonOf_, &familyOf_}) numbers->shrink_to_fit();
    nameKeys_.shrink_to_fit();
    commons_.Shrink();
    families_.Shrink();
}

std::size_t NameCatalogue::Bytes() const {
    return own_.capacity() + nameKeys_.capacity() * sizeof(std::uint64_t) +
           (starts_.capacity() + records_.capacity() + commonOf_.capacity() + familyOf_.capacity()) *
               sizeof(std::uint32_t) +
           commons_.Bytes() + families_.Bytes();
}

std::string_view NameCatalogue::Name(std::size_t i) const {
    const char* at = own_.data() + starts_[i] + 1;
    return {at, std::strlen(at)};  // the zero byte before the ID code ends it
}

// True when a ranks ahead of b: a field beginning with the text beats one merely holding it, then
// the earlier field wins, then the name in byte order. The record number settles equal names, so
// the result does not depend on how the records were split among threads.
bool NameCatalogue::Before(const Hit& a, const Hit& b) const {
    if (a.prefix != b.prefix) return a.prefix;
    if (a.field != b.field) return a.field < b.field;
    if (nameKeys_[a.index] != nameKeys_[b.index]) return nameKeys_[a.index] < nameKeys_[b.index];
    const int byName = Name(a.index).compare(Name(b.index));
    if (byName != 0) return byName < 0;
    return records_[a.index] < records_[b.index];
}

// Searches records first to last - 1, counts every match in *count and returns the best ones, at
// most limit, in heap order rather than sorted. The matches of the second and third fields arrive
// ready in commons and families, indexed by value number, so only own_ is scanned here.
std::vector<NameCatalogue::Hit> NameCatalogue::FindIn(std::size_t first, std::size_t last, std::string_view text,
                                                      const std::vector<Match>& commons,
                                                      const std::vector<Match>& families, std::size_t limit,
                                                      std::size_t* count) const {
    const bool anyValue = std::ranges::any_of(commons, [](Match m) { return m != kNone; }) ||
                          std::ranges::any_of(families, [](Match m) { return m != kNone; });
    // Kept as a heap whose top is the worst of the best so far.
    std::vector<Hit> best;
    // A standard heap keeps on top the element that sorts last, which under Before is the worst
    // hit.
    const auto worse = [this](const Hit& a, const Hit& b) { return Before(a, b); };
    *count = 0;
    const char* const base = own_.data();
    const std::size_t end = starts_[last];
    // The next place in the plant names and ID codes that holds the text (end for none).
    const auto nextOwn = [&](std::size_t from) {
        const void* found = from < end ? ::memmem(base + from, end - from, text.data(), text.size()) : nullptr;
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : end;
    };
    std::size_t own = nextOwn(starts_[first]);
    for (std::size_t i = first; i < last; ++i) {
        if (!anyValue) {
            // Only the names can match: on to the entry of the next place that does.
            if (own == end) break;
            // The last start not beyond own belongs to the record that holds it: with starts 0,
            // 10, 25, 40 and own at 27, the search stops at 40 and i becomes 2. As own lies before
            // end, i stays below last.
            if (starts_[i + 1] <= own) {
                i = static_cast<std::size_t>(std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(i),
                                                              starts_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                                              static_cast<std::uint32_t>(own)) -
                                             starts_.begin() - 1);
            }
        }
        Hit hit{static_cast<std::uint32_t>(i), 0, false};
        // A later field replaces an earlier one only by beginning with the text where the earlier
        // one does not. For "ros", a name "alba rosea" gives way to a second field "rose".
        const auto consider = [&hit](int field, bool prefix) {
            if (hit.field == 0 || (prefix && !hit.prefix)) {
                hit.field = static_cast<std::uint8_t>(field);
                hit.prefix = prefix;
            }
        };
        const std::size_t recordEnd = starts_[i + 1];
        const std::size_t idStart = starts_[i] + 1 + Name(i).size() + 1;
        // The fields in their order, so that the first that holds the text counts unless a
        // later one begins with it.
        const bool ownHere = own < recordEnd;
        bool idBegins = false;
        bool idHolds = false;
        if (ownHere) {
            // The text holds no zero byte, so the place lies inside the name or the ID code.
            if (own < idStart) consider(1, own == starts_[i] + 1);
            // The length test keeps the comparison from running past this record's ID code.
            idBegins = recordEnd - idStart >= text.size() && std::memcmp(base + idStart, text.data(), text.size()) == 0;
            // When the first place is in the name, a further one inside the ID code goes
            // unnoticed, which changes nothing: field 1 is already set and only a beginning could
            // replace it.
            idHolds = idBegins || own >= idStart;
            // Moves on past this record, so that own is again the first place at or after the next
            // record's start and each record is counted once.
            own = nextOwn(recordEnd);
        }
        if (commons[commonOf_[i]] != kNone) consider(2, commons[commonOf_[i]] == kBegins);
        if (families[familyOf_[i]] != kNone) consider(3, families[familyOf_[i]] == kBegins);
        if (idHolds) consider(4, idBegins);
        if (hit.field == 0) continue;
        // Counted before the limit is applied, so a limit of 0 still gives the number of matches.
        ++*count;
        if (best.size() < limit) {
            best.push_back(hit);
            std::push_heap(best.begin(), best.end(), worse);
        } else if (limit > 0 && Before(hit, best.front())) {
            std::pop_heap(best.begin(), best.end(), worse);
            best.back() = hit;
            std::push_heap(best.begin(), best.end(), worse);
        }
    }
    return best;
}

// Expects text already folded as by FoldText. The count covers all matches, while best holds at
// most limit of them, best first.
NameMatches NameCatalogue::Find(std::string_view foldedText, std::size_t limit, unsigned threads) const {
    NameMatches matches;
    // A zero byte would match the gap between two fields.
    if (foldedText.empty() || foldedText.find('\0') != std::string_view::npos || Count() == 0) return matches;
    // No more threads than records, and at least one.
    threads = std::clamp(threads, 1u, static_cast<unsigned>(std::min<std::size_t>(Count(), 64)));
    std::vector<Match> commons(commons_.Count());
    std::vector<Match> families(families_.Count());
    // Each different value is searched once, however many records share it. Both lists are
    // numbered through as one range, the second following the first, so that the threads divide
    // them together; each thread writes only its own elements.
    platform::OnStretches(
        commons.size() + families.size(), threads, [&](std::size_t, std::size_t first, std::size_t last) {
            for (std::size_t v = first; v < last; ++v) {
                const bool common = v < commons.size();
                const std::string_view value = common ? commons_.Text(static_cast<std::uint32_t>(v))
                                                      : families_.Text(static_cast<std::uint32_t>(v - commons.size()));
                const std::size_t at = value.find(foldedText);
                (common ? commons[v] : families[v - commons.size()]) = at == 0                        ? kBegins
                                                                       : at == std::string_view::npos ? kNone
                                                                                                      : kContains;
            }
        });
    std::vector<std::vector<Hit>> parts(threads);
    std::vector<std::size_t> counts(threads);
    // A hit among the best overall is also among the best of its own stretch, so limit hits from
    // each thread are enough: with limit 20 and 4 threads, at most 80 are sorted and cut to 20.
    platform::OnStretches(Count(), threads, [&](std::size_t t, std::size_t first, std::size_t last) {
        parts[t] = FindIn(first, last, foldedText, commons, families, limit, &counts[t]);
    });
    std::vector<Hit> all;
    for (unsigned t = 0; t < threads; ++t) {
        matches.count += counts[t];
        all.insert(all.end(), parts[t].begin(), parts[t].end());
    }
    std::sort(all.begin(), all.end(), [this](const Hit& a, const Hit& b) { return Before(a, b); });
    if (all.size() > limit) all.resize(limit);
    for (const Hit& hit : all) matches.best.push_back({records_[hit.index], hit.field, hit.prefix});
    return matches;
}

// Fills the catalogue from a table whose first four fields must be of type C. The code is nonzero
// only with ReadFailed. After Stopped, TooLarge or a failed read the catalogue may hold just the
// first part of the table.
CatalogueEnd ReadNameCatalogue(platform::File file, const std::stop_token& stop, NameCatalogue* catalogue,
                               platform::DosCode* code) {
    *code = 0;
    std::int64_t size = 0;
    if ((*code = file.Size(&size)) != 0) return CatalogueEnd::ReadFailed;
    std::vector<std::uint8_t> head(std::min<std::size_t>(kHeadBytes, static_cast<std::size_t>(size)));
    std::size_t got = 0;
    if ((*code = platform::ReadAtWithoutSeam(file.Descriptor(), 0, head.data(), head.size(), &got)) != 0) {
        return CatalogueEnd::ReadFailed;
    }
    head.resize(got);
    const table::ParsedHeader header = table::ParseHeader(head);
    const table::TableLayout& layout = header.layout;
    if (header.status != table::HeaderStatus::Ok || layout.fields.size() < NameCatalogue::kFields) {
        return CatalogueEnd::NotATable;
    }
    for (int f = 0; f < NameCatalogue::kFields; ++f) {
        if (layout.fields[static_cast<std::size_t>(f)].type != 'C') return CatalogueEnd::NotATable;
    }
    // The records the header counts and the file holds whole.
    const std::int64_t held = std::max<std::int64_t>(0, size - static_cast<std::int64_t>(layout.headerLength)) /
                              static_cast<std::int64_t>(layout.recordLength);
    // The smaller count wins: 1000 bytes with a header of 161 and records of 50 hold 16 whole
    // records, even if the header says 20.
    const auto records = static_cast<std::uint32_t>(std::min<std::int64_t>(held, header.recordCount));
    // At least one record per block, even when a record is longer than the block size; otherwise
    // the loop would never advance.
    const std::uint32_t perBlock =
        std::max<std::uint32_t>(1, static_cast<std::uint32_t>(kBlockBytes / layout.recordLength));
    std::vector<std::uint8_t> block(static_cast<std::size_t>(perBlock) * layout.recordLength);
    for (std::uint32_t first = 0; first < records; first += perBlock) {
        if (stop.stop_requested()) return CatalogueEnd::Stopped;
        const std::uint32_t n = std::min(perBlock, records - first);
        const std::size_t bytes = static_cast<std::size_t>(n) * layout.recordLength;
        const auto offset =
            static_cast<std::int64_t>(layout.headerLength + static_cast<std::size_t>(first) * layout.recordLength);
        if ((*code = platform::ReadAtWithoutSeam(file.Descriptor(), offset, block.data(), bytes, &got)) != 0) {
            return CatalogueEnd::ReadFailed;
        }
        // What the earlier blocks gave is kept, and the result is still Complete.
        if (got < bytes) break;  // the file has been shortened meanwhile
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t* raw = block.data() + static_cast<std::size_t>(i) * layout.recordLength;
            if (raw[0] == table::kDeletedFlag) continue;
            const std::string_view fields[NameCatalogue::kFields] = {
                table::RawFieldText(layout.fields[0], raw), table::RawFieldText(layout.fields[1], raw),
                table::RawFieldText(layout.fields[2], raw), table::RawFieldText(layout.fields[3], raw)};
            // Record numbers start at 1 and count the deleted records skipped above, so they stay
            // the table's own. Add copies the texts, so the block can be reused.
            if (!catalogue->Add(first + i + 1, fields)) return CatalogueEnd::TooLarge;
        }
        // The text would otherwise grow by doubling, up to twice what it holds.
        if (first == 0) catalogue->ReserveLike(records);
    }
    catalogue->Shrink();
    return CatalogueEnd::Complete;
}

}  // namespace store
