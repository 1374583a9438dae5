// LOCATE and CONTINUE: a search in physical order over the records as stored, deleted
// ones included, with the index playing no part.
#include <array>
#include <cstring>

#include "platform/codepage.h"
#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// Holds the upper-case form of all 256 byte values, filled on first use, so that the comparison of
// a byte costs one lookup instead of a call.
const std::array<std::uint8_t, 256>& UpperTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = platform::UpCaseChar(static_cast<std::uint8_t>(c));
        return t;
    }();
    return table;
}

// value (upper case) at p, compared case-blind.
bool EqualNoCase(const char* p, std::string_view value) {
    // The caller must make sure that value.size() bytes can be read at p. Bytes are made unsigned
    // before indexing, because a char above 127 could be negative.
    const auto& table = UpperTable();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (table[static_cast<std::uint8_t>(p[i])] != static_cast<std::uint8_t>(value[i])) return false;
    }
    return true;
}

// NOCASE CONTAINED: candidates for the first byte are found with memchr, the rest is
// compared case-blind, so that a field is not upper-cased as a whole.
bool ContainsNoCase(const LocateSearch& search, std::string_view stored) {
    const std::string_view value = search.value;
    if (value.size() > stored.size()) return false;
    // The last place where value still fits: with 10 stored bytes and a value of 3 it is offset 7.
    // The size test above keeps this from pointing before the text.
    const char* const last = stored.data() + (stored.size() - value.size());
    // One pass for each byte whose upper case is the value's first byte, for example one for 'A'
    // and one for 'a'. The passes may find matches out of order, which is harmless as only yes or
    // no is wanted.
    for (char first : search.firstBytes) {
        for (const char* p = stored.data(); p <= last; ++p) {
            p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(last - p) + 1));
            if (!p) break;
            if (EqualNoCase(p, value)) return true;
        }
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
    // The name ends at the next blank: "  name NOCASE" gives the name "NAME" and the options "
    // NOCASE".
    const auto blank = upper.find(' ', start);
    const std::string name = upper.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    const std::string options = blank == std::string::npos ? std::string() : upper.substr(blank);
    const int field = area.layout.FindField(name);
    if (field == 0) return ReportError(kBadArgument, "Unrecognized field name " + context);

    LocateSearch search;
    search.active = true;
    search.field = field;
    // Options are looked for as substrings, in any order, and only behind the name, so a field
    // called EXACT does not switch the option on.
    search.noCase = options.find("NOCASE") != std::string::npos;
    search.exact = options.find("EXACT") != std::string::npos;
    search.contained = options.find("CONTAINED") != std::string::npos;
    search.value = StoredForm(area.layout.fields[static_cast<std::size_t>(field - 1)], value);
    // For a value of blanks alone the find returns npos, and npos + 1 wraps to 0, so the whole
    // value is erased. With EXACT the blanks stay, because the entire stored field is compared.
    if (!search.exact) search.value.erase(search.value.find_last_not_of(' ') + 1);
    if (search.noCase) {
        search.value = platform::UpCaseText(search.value);
        // Collects the bytes whose upper case equals the value's first byte, for the memchr passes
        // of ContainsNoCase; an empty value collects none.
        for (int c = 0; c < 256 && !search.value.empty(); ++c) {
            if (UpperTable()[static_cast<std::size_t>(c)] == static_cast<std::uint8_t>(search.value[0])) {
                search.firstBytes += static_cast<char>(c);
            }
        }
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
