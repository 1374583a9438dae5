/*
 * Turns the first bytes of a dBASE table into a record layout, and a layout back into header
 * bytes. ParseHeader checks the version and lengths, then ReadDescriptors collects the field
 * definitions and passes them to BuildLayout, the same routine that lays out new tables, so
 * offsets are computed in one place. EncodeHeader goes the other way and takes its date and count
 * from EncodeHeaderStamp, which also serves for rewriting those bytes alone.
 */
#include "store/table/dbf_layout.h"

#include <algorithm>

#include "platform/paths.h"

namespace store::table {
namespace {

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kOldDescriptorSize = 16;
constexpr std::size_t kOldHeaderLength = 521;
constexpr std::size_t kNameBytes = 11;

// Low byte first: E1 03 gives 0x03E1, 993. Nothing here checks the range, so the caller must know
// that both bytes exist.
std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

void PutLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string NameFrom(std::span<const std::uint8_t> bytes) {
    std::string name;
    for (std::size_t i = 0; i < kNameBytes && bytes[i] != 0; ++i) name += static_cast<char>(bytes[i]);
    return name;
}

// Widths a table may carry for each type; anything else is refused as a bad definition.
bool WidthFitsType(char type, int width) {
    switch (type) {
    case 'C': return true;
    case 'D': return width == 8;
    case 'L': return width == 1;
    case 'M': return width == 10;
    default: return width > 0;  // N, F
    }
}

// Reads descriptors of `size` bytes from `start` until a 0x0D, all before `end`.
bool ReadDescriptors(std::span<const std::uint8_t> head, std::size_t start, std::size_t end,
                     std::size_t size, ParsedHeader& out) {
    // The result says whether out.status has been settled here; on false ParseHeader sets
    // NotDbase. `end` must not lie beyond head, as it is the only bound on the reads below.
    const bool old = size == kOldDescriptorSize;
    std::vector<FieldDef> defs;
    std::size_t pos = start;
    for (;;) {
        if (pos >= end) return false;  // no terminator inside the header
        if (head[pos] == kHeaderTerminator) break;
        // A 255th descriptor is still taken; after it only the terminator will do.
        if (pos + size > end || defs.size() == kMaxFields) return false;
        auto d = head.subspan(pos, size);
        FieldDef def{NameFrom(d), static_cast<char>(d[11]), old ? d[12] : d[16], old ? d[15] : d[17]};
        if (!IsValidFieldType(def.type) || !WidthFitsType(def.type, def.width)) {
            out.status = HeaderStatus::BadFieldType;
            out.badFieldName = def.name;
            out.badFieldType = def.type;
            // The refused field is named in out, while the layout keeps its lengths but gets no
            // fields.
            return true;
        }
        // A stray decimals byte on another type would otherwise make SameStructure tell equal
        // tables apart.
        if (def.type != 'N' && def.type != 'F') def.decimals = 0;
        defs.push_back(std::move(def));
        pos += size;
    }
    // Kept from the file because BuildLayout replaces the whole layout: its header length would be
    // 65 for one field, while the file's header may be longer, as the fixed 521 bytes of version
    // 0x02 are.
    const std::uint8_t version = out.layout.version;
    const std::size_t headerLength = out.layout.headerLength;
    const std::size_t recordLength = out.layout.recordLength;
    out.layout = BuildLayout(defs);  // BuildLayout sets the version for new tables
    out.layout.version = version;
    out.layout.headerLength = headerLength;
    // Fields of widths 50 and 15 need a record length of 66, flag byte included.
    if (out.layout.recordLength != recordLength) return false;  // widths do not add up
    out.status = HeaderStatus::Ok;
    return true;
}

}  // namespace

bool TableLayout::HasMemo() const {
    return std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.type == 'M'; });
}

// Of several fields with the same name the first is found.
int TableLayout::FindField(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (platform::SameNameCaseBlind(fields[i].name, name)) return static_cast<int>(i + 1);
    }
    return 0;
}

// Names must match in case too, unlike in FindField. AppendFrom copies raw records on the strength
// of this answer, so it must not be loosened to fields that merely convert.
bool TableLayout::SameStructure(const TableLayout& other) const {
    return std::equal(fields.begin(), fields.end(), other.fields.begin(), other.fields.end(),
                      [](const FieldInfo& a, const FieldInfo& b) {
                          return a.name == b.name && a.type == b.type && a.width == b.width &&
                                 a.decimals == b.decimals;
                      });
}

std::size_t BufferSizeOf(char type, int decimals) {
    switch (type) {
    case 'D': return 11;
    case 'L': return 1;
    case 'M': return 4;
    case 'N':
    case 'F': return decimals > 0 ? 6 : 4;
    default: return 0;  // C: depends on the width
    }
}

bool IsValidFieldType(char type) {
    return type == 'C' || type == 'D' || type == 'F' || type == 'L' || type == 'M' || type == 'N';
}

// The status starts as NotDbase, so each early return refuses the file.
ParsedHeader ParseHeader(std::span<const std::uint8_t> head) {
    ParsedHeader out;
    if (head.empty()) return out;
    const std::uint8_t version = head[0];
    out.layout.version = version;
    if (version == 0x02) {
        if (head.size() < kOldHeaderLength) return out;
        out.recordCount = Le16(head, 1);
        out.layout.headerLength = kOldHeaderLength;
        out.layout.recordLength = Le16(head, 6);
        if (!ReadDescriptors(head, 8, kOldHeaderLength, kOldDescriptorSize, out)) out.status = HeaderStatus::NotDbase;
        return out;
    }
    if (version != 0x03 && version != 0x83 && version != 0x8B) return out;
    if (head.size() < kDescriptorSize + 1) return out;
    out.recordCount = Le32(head, 4);
    out.layout.headerLength = Le16(head, 8);
    out.layout.recordLength = Le16(head, 10);
    const std::size_t headerLength = out.layout.headerLength;
    // The smallest header passed on is 33 bytes, room for a terminator and no field. One that runs
    // beyond the bytes given is refused, which keeps ReadDescriptors inside head.
    if (headerLength <= kDescriptorSize || headerLength > head.size()) return out;
    if (!ReadDescriptors(head, kDescriptorSize, headerLength, kDescriptorSize, out)) out.status = HeaderStatus::NotDbase;
    return out;
}

// Two running offsets start at 1, behind the flag byte. C of width 50, then N of width 8 with 2
// decimals, lie at 1 and 51 in the file but at 1 and 52 in the buffer, because of the length byte;
// the record is 59 bytes long, the buffer 58.
TableLayout BuildLayout(const std::vector<FieldDef>& defs) {
    TableLayout layout;
    layout.headerLength = kDescriptorSize * (defs.size() + 1) + 1;
    std::size_t fileOffset = 1;
    std::size_t bufferOffset = 1;
    for (const FieldDef& def : defs) {
        FieldInfo f{def.name, def.type, def.width, def.decimals, fileOffset, bufferOffset, 0};
        f.bufferSize = def.type == 'C' ? static_cast<std::size_t>(def.width) + 1 : BufferSizeOf(def.type, def.decimals);
        fileOffset += static_cast<std::size_t>(def.width);
        bufferOffset += f.bufferSize;
        layout.fields.push_back(std::move(f));
    }
    layout.recordLength = fileOffset;
    layout.bufferSize = bufferOffset;
    // HasMemo looks at the layout's own fields, so this has to follow the loop.
    layout.version = layout.HasMemo() ? 0x83 : 0x03;
    layout.allCharacter = std::all_of(defs.begin(), defs.end(), [](const FieldDef& d) { return d.type == 'C'; });
    return layout;
}

void DeclareCodePage437(const TableLayout& layout, std::vector<std::uint8_t>& header) {
    if (layout.version == 0x02 || header.size() <= kLanguageDriverOffset) return;
    if (header[kLanguageDriverOffset] == 0) header[kLanguageDriverOffset] = kCodePage437Driver;
}

std::vector<std::uint8_t> EncodeHeader(const TableLayout& layout, RecordNumber count, platform::Date date) {
    std::vector<std::uint8_t> out(layout.headerLength, 0);
    out[0] = layout.version;
    const std::vector<std::uint8_t> stamp = EncodeHeaderStamp(layout, count, date);
    std::copy(stamp.begin(), stamp.end(), out.begin() + kHeaderStampOffset);
    PutLe(out, 8, layout.headerLength, 2);
    PutLe(out, 10, layout.recordLength, 2);
    DeclareCodePage437(layout, out);
    std::size_t pos = kDescriptorSize;
    for (const FieldInfo& f : layout.fields) {
        // At most ten characters are written, so the eleventh byte stays zero and ends the name
        // when it is read back.
        for (std::size_t i = 0; i < f.name.size() && i < 10; ++i) out[pos + i] = static_cast<std::uint8_t>(f.name[i]);
        out[pos + 11] = static_cast<std::uint8_t>(f.type);
        out[pos + 16] = static_cast<std::uint8_t>(f.width);
        out[pos + 17] = static_cast<std::uint8_t>(f.decimals);
        pos += kDescriptorSize;
    }
    // With a header length from BuildLayout this is the last byte: 30 fields give 993 bytes and
    // the terminator at 992.
    out[pos] = kHeaderTerminator;
    return out;
}

std::vector<std::uint8_t> EncodeHeaderStamp(const TableLayout& layout, RecordNumber count, platform::Date date) {
    if (layout.version == 0x02) {
        std::vector<std::uint8_t> out(5, 0);
        // The count has only 16 bits here, so 70000 records are written as 65535 instead of
        // wrapping round to 4464.
        PutLe(out, 0, static_cast<std::uint64_t>(std::min<RecordNumber>(count, 0xFFFF)), 2);
        out[2] = static_cast<std::uint8_t>(date.month);
        out[3] = static_cast<std::uint8_t>(date.day);
        out[4] = static_cast<std::uint8_t>(date.year % 100);
        return out;
    }
    std::vector<std::uint8_t> out(7, 0);
    // Years since 1900 in one byte, 2024 as 124, where the older layout above keeps the last two
    // digits, 24.
    out[0] = static_cast<std::uint8_t>(date.year - 1900);
    out[1] = static_cast<std::uint8_t>(date.month);
    out[2] = static_cast<std::uint8_t>(date.day);
    PutLe(out, 3, static_cast<std::uint64_t>(count), 4);
    return out;
}

}  // namespace store::table
