// LOCATE and CONTINUE: a search in physical order over the records as stored, deleted
// ones included, with the index playing no part.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/codepage.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// The upper case of every byte, a constant made once at start-up, so that the search
// loops call nothing (a call would make them keep their vectors in memory).
const std::array<std::uint8_t, 256> kUpper = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = platform::UpCaseChar(static_cast<std::uint8_t>(c));
    return table;
}();

// value (upper case) at p, compared case-blind.
bool EqualNoCase(const char* p, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (kUpper[static_cast<std::uint8_t>(p[i])] != static_cast<std::uint8_t>(value[i])) return false;
    }
    return true;
}

// Sixteen bytes of a field, compared lane by lane.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
using SignedLanes = std::int8_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);

Lanes LoadLanes(const char* p) {
    Lanes lanes;
    std::memcpy(&lanes, p, kLanes);
    return lanes;
}

// A letter filter spread over the lanes, made once for a field.
struct LaneFilter {
    explicit LaneFilter(const LetterFilter& filter)
        : orMask(Lanes{} + filter.orMask),
          target(Lanes{} + filter.target),
          anyHigh(Lanes{} - static_cast<std::uint8_t>(filter.anyHigh)) {}
    Lanes orMask, target, anyHigh;
};

// All ones in the lanes whose byte the filter takes, zero in the others.
Lanes Candidates(Lanes lanes, const LaneFilter& filter) {
    // A cast between vectors of one size takes the same bits as lanes of the other kind.
    const auto high = (Lanes)((SignedLanes)lanes < 0);
    return (Lanes)((lanes | filter.orMask) == filter.target) | (high & filter.anyHigh);
}

// NOCASE CONTAINED: sixteen places at a time, a place is a candidate when the bytes there
// and at the value's last position pass the filters of its first and last letters; only
// candidates are compared in full, so the field is never upper-cased as a whole.
bool ContainsNoCase(const LocateSearch& search, std::string_view stored) {
    const std::string_view value = search.value;
    if (value.size() > stored.size()) return false;
    const std::size_t places = stored.size() - value.size() + 1;
    const std::size_t last = value.size() - 1;
    std::size_t at = 0;
    const LaneFilter first(search.first), lastLetter(search.last);
    for (; at + kLanes <= places; at += kLanes) {
        const Lanes candidates = Candidates(LoadLanes(stored.data() + at), first) &
                                 Candidates(LoadLanes(stored.data() + at + last), lastLetter);
        const auto halves = (Halves)candidates;
        if ((halves[0] | halves[1]) == 0) continue;
        for (std::size_t half = 0; half < 2; ++half) {
            // One bit per candidate lane, at the bottom of its byte.
            for (std::uint64_t bits = halves[half] & 0x0101010101010101u; bits != 0; bits &= bits - 1) {
                const std::size_t place = at + half * 8 + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
                if (EqualNoCase(stored.data() + place, value)) return true;
            }
        }
    }
    for (; at < places; ++at) {
        if (EqualNoCase(stored.data() + at, value)) return true;
    }
    return false;
}

// CONTAINED takes precedence over EXACT. An empty value matches no record with CONTAINED, but
// matches all of them in the default prefix search, where the stored text is cut to length 0.
bool Matches(const LocateSearch& search, std::string_view stored) {
    const std::string_view value = search.value;
    if (search.contained) {
        if (value.empty()) return false;
        if (search.noCase) return ContainsNoCase(search, stored);
        return stored.find(value) != std::string_view::npos;
    } else if (!search.exact) {
        if (value.size() > stored.size()) return false;
        // Cuts the field to the value's length: "SMITH" searched for "SMI" is compared as "SMI".
        stored = stored.substr(0, value.size());
    }
    if (!search.noCase) return stored == value;
    // The lengths are compared first because EqualNoCase reads value.size() bytes without a check
    // of its own.
    return stored.size() == value.size() && EqualNoCase(stored.data(), value);
}

// The filter for a letter of an upper-cased value: the bytes whose upper case it is, the
// ones below 128 matched exactly or by their case bit, those from 128 up all taken.
LetterFilter FilterFor(std::uint8_t letter) {
    bool exact = true, caseBit = true, high = false;
    for (int c = 0; c < 256; ++c) {
        if (kUpper[static_cast<std::size_t>(c)] != letter) continue;
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 128) {
            high = true;
        } else {
            exact = exact && b == letter;
            caseBit = caseBit && (b | 0x20) == (letter | 0x20);
        }
    }
    if (exact) return {0, letter, high};
    if (caseBit) return {0x20, static_cast<std::uint8_t>(letter | 0x20), high};
    return {};  // every byte
}

TableCode SearchFrom(WorkArea& area, RecordNumber first) {
    // The search reads records through the file and not the record buffer, so pending changes must
    // be written out before it starts.
    if (TableCode rc = WriteOutPending(area)) return rc;
    const FieldInfo& field = area.layout.fields[static_cast<std::size_t>(area.locate.field - 1)];
    for (RecordNumber n = first; n <= area.Count(); ++n) {
        // Peeking leaves the current record alone until a match is found; GoToRecord then loads it
        // and brings the index into step.
        const std::uint8_t* raw = nullptr;
        if (TableCode rc = area.file->Peek(n, &raw)) return ReportError(rc, "File:  " + area.path + "  [GetDbfRecord]");
        if (Matches(area.locate, RawFieldText(field, raw))) return GoToRecord(area, n);
    }
    // Ends the search, so a further CONTINUE is refused until a new LOCATE. A start beyond Count()
    // comes straight here.
    area.locate.active = false;
    area.bof = false;
    return GoPastEndWithIndex(area);
}

// The search LOCATE makes of spec and value in the selected area, into *out.
TableCode PrepareSearch(std::string_view spec, std::string_view value, LocateSearch* out) {
    ClearErrorCode();
    const std::string context = "[LOCATE/COUNT/SUM(" + std::string(spec) + ")]";
    WorkArea& area = SelectedArea();
    if (!area.IsOpen()) return ReportError(kNoTable, "No database in use " + context);
    const std::string upper = platform::UpCaseText(spec);
    const auto start = upper.find_first_not_of(' ');
    if (start == std::string::npos) return ReportError(kBadArgument, "No field name specified [LOCATE/COUNT/SUM]");
    const auto blank = upper.find(' ', start);
    const std::string name = upper.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    const std::string options = blank == std::string::npos ? std::string() : upper.substr(blank);
    const int field = area.layout.FindField(name);
    if (field == 0) return ReportError(kBadArgument, "Unrecognized field name " + context);

    LocateSearch search;
    search.active = true;
    search.field = field;
    search.noCase = options.find("NOCASE") != std::string::npos;
    search.exact = options.find("EXACT") != std::string::npos;
    search.contained = options.find("CONTAINED") != std::string::npos;
    search.value = StoredForm(area.layout.fields[static_cast<std::size_t>(field - 1)], value);
    if (!search.exact) search.value.erase(search.value.find_last_not_of(' ') + 1);
    if (search.noCase) search.value = platform::UpCaseText(search.value);
    if (search.noCase && !search.value.empty()) {
        search.first = FilterFor(static_cast<std::uint8_t>(search.value.front()));
        search.last = FilterFor(static_cast<std::uint8_t>(search.value.back()));
    }
    *out = std::move(search);
    return 0;
}

}  // namespace

TableCode LOCATE(std::string_view spec, std::string_view value) {
    LocateSearch search;
    if (TableCode rc = PrepareSearch(spec, value, &search)) return rc;
    WorkArea& area = SelectedArea();
    // Stored only once the preparation has succeeded, so a LOCATE with a bad field name leaves the
    // earlier search ready for CONTINUE.
    area.locate = std::move(search);
    return SearchFrom(area, 1);
}

TableCode MakeLocateTest(std::string_view spec, std::string_view value, RecordTest* test) {
    LocateSearch search;
    if (TableCode rc = PrepareSearch(spec, value, &search)) return rc;
    // The test gets its own copies of the field and the search, so it does not refer back to the
    // area, whose LOCATE state stays as it was.
    const FieldInfo field = SelectedArea().layout.fields[static_cast<std::size_t>(search.field - 1)];
    *test = [field, search = std::move(search)](const std::uint8_t* raw) { return Matches(search, RawFieldText(field, raw)); };
    return 0;
}

TableCode CONTINUE() {
    WorkArea* area = BeginOperation("CONTINUE");
    if (!area) return ErrorCode();
    if (!area->locate.active) {
        return ReportError(kBadArgument, "Call to CONTINUE not preceeded by call to LOCATE. [CONTINUE]");
    }
    // Goes on from the current record, not from the last match: after a GO to record 20 the search
    // resumes at 21.
    return SearchFrom(*area, area->recNo + 1);
}

}  // namespace store::table
