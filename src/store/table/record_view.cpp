#include "store/table/record_view.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "store/table/real48.h"

namespace store::table {
namespace {

constexpr std::string_view kBlankDate = "  /  /  ";

// Fields start at any byte offset, so the value is copied out instead of read through an integer
// pointer, which would need alignment.
std::int32_t GetLong(const std::uint8_t* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);  // little-endian host
    return static_cast<std::int32_t>(v);
}

void PutLong(std::uint8_t* p, std::int32_t value) { std::memcpy(p, &value, 4); }

std::int32_t ClampToLong(double value) {
    if (!(value == value)) return 0;  // NaN
    if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// strtod needs a terminated string, hence the copy, which skips blanks and keeps at most 63
// characters. Empty text or text that does not start with a number gives 0, "12abc" gives 12, and
// a result that overflows to infinity gives 0.
double ParseNumber(std::string_view text) {
    char copy[64];
    std::size_t n = 0;
    for (char c : text) {
        if (c != ' ' && n + 1 < sizeof copy) copy[n++] = c;
    }
    copy[n] = 0;
    const double value = std::strtod(copy, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// The width is only a minimum: shorter numbers are padded on the left, longer ones come out
// longer. Without decimals the value is cut to a 32-bit integer, not rounded.
std::string FormatNumber(double value, int width, int decimals) {
    char text[400];
    if (decimals > 0) {
        std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    } else {
        std::snprintf(text, sizeof text, "%*ld", width, static_cast<long>(ClampToLong(value)));
    }
    return text;
}

// Right-aligned within the width; a number that does not fit becomes asterisks.
std::string NumberToStored(double value, const FieldInfo& f) {
    std::string text = FormatNumber(value, f.width, f.decimals);
    // With width 5 and 2 decimals, 12.5 is stored as "12.50", but 123.45 needs six characters and
    // becomes "*****".
    if (text.size() > static_cast<std::size_t>(f.width)) text.assign(static_cast<std::size_t>(f.width), '*');
    return text;
}

// True for empty text, so callers check the length themselves. The cast matters because isdigit is
// undefined for negative char values.
bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// "YYYYMMDD" to "MM/DD/YY"; anything else is the blank date.
std::string DateToBuffer(std::string_view stored) {
    // Only digits are checked, not the calendar. "20240315" becomes "03/15/24".
    if (stored.size() != 8 || !AllDigits(stored)) return std::string(kBlankDate);
    return std::string(stored.substr(4, 2)) + "/" + std::string(stored.substr(6, 2)) + "/" +
           std::string(stored.substr(2, 2));
}

// "MM/DD/YY" (or "MM/DD/YYYY") to "YYYYMMDD"; two-digit years below 50 are 20xx.
std::string DateToStored(std::string_view text) {
    // The length test comes first because the fixed positions below rely on it.
    if (text.size() != 8 && text.size() != 10) return "        ";
    const std::string_view mm = text.substr(0, 2), dd = text.substr(3, 2), yy = text.substr(6);
    // The blank date has its slashes in place but fails the digit test, so it is stored as eight
    // blanks.
    if (text[2] != '/' || text[5] != '/' || !AllDigits(mm) || !AllDigits(dd) || !AllDigits(yy)) return "        ";
    std::string year(yy);
    // Both strings have two digits, so text order equals number order: "49" gives 2049, "50" gives
    // 1950.
    if (year.size() == 2) year = (year < "50" ? "20" : "19") + year;
    return year + std::string(mm) + std::string(dd);
}

bool IsTrueLetter(char c) { return c == 'T' || c == 'Y' || c == 't' || c == 'y'; }

// Sixteen bytes moved with one load and one store: a field is copied in these pieces, a
// library call per field being the main cost of loading a record.
using Piece = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kPieceBytes = sizeof(Piece);

Piece LoadPiece(const std::uint8_t* p) {
    Piece piece;
    std::memcpy(&piece, p, kPieceBytes);
    return piece;
}

void StorePiece(std::uint8_t* p, Piece piece) { std::memcpy(p, &piece, kPieceBytes); }

// One C field into the buffer: its length byte (the full width) and its characters. The
// buffer's span (length byte and characters) is copied from the record's bytes one before
// the field, the first piece with its first byte replaced by the length, so that the length
// costs no store of its own. A span of a piece or more is covered by pieces that stay inside
// it (the last one ends at its end); a shorter one gets a whole piece where both the record
// and the buffer have room for it, the bytes past the span being put right by the fields
// after it, as the fields are copied in order.
void CopyCharacterField(std::uint8_t* dst, const std::uint8_t* dstEnd, const std::uint8_t* src,
                        const std::uint8_t* srcEnd, std::size_t width) {
    const std::size_t span = width + 1;
    if (span < kPieceBytes && (kPieceBytes > static_cast<std::size_t>(dstEnd - dst) ||
                               kPieceBytes > static_cast<std::size_t>(srcEnd - src))) {
        std::memcpy(dst + 1, src + 1, width);
        dst[0] = static_cast<std::uint8_t>(width);
        return;
    }
    constexpr Piece kAllButFirst = {0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Piece length = {static_cast<std::uint8_t>(width)};
    StorePiece(dst, (LoadPiece(src) & kAllButFirst) | length);
    if (span <= kPieceBytes) return;
    for (std::size_t i = kPieceBytes; i + kPieceBytes < span; i += kPieceBytes) StorePiece(dst + i, LoadPiece(src + i));
    StorePiece(dst + span - kPieceBytes, LoadPiece(src + span - kPieceBytes));
}

// The fields of an all-character record: in the raw record they follow each other after
// the flag byte; in the buffer each one follows its length byte. Every bound is held in a
// local, so that the stores, which may alias anything, do not make the compiler load them
// again for each field.
void CopyCharacterFields(std::span<const FieldInfo> fields, const std::uint8_t* raw, const std::uint8_t* rawEnd,
                         std::uint8_t* buffer, const std::uint8_t* bufferEnd) {
    const std::uint8_t* src = raw;  // the byte before the field
    std::uint8_t* dst = buffer + 1;  // the field's length byte
    for (const FieldInfo& f : fields) {
        const auto width = static_cast<std::size_t>(f.width);
        CopyCharacterField(dst, bufferEnd, src, rawEnd, width);
        dst += width + 1;
        src += width;
    }
}

}  // namespace

// The view keeps a reference to the layout and a span over the caller's bytes, so both must
// outlive it.
RecordView::RecordView(const TableLayout& layout, std::span<std::uint8_t> buffer)
    : layout_(layout), buffer_(buffer) {}

bool RecordView::Deleted() const { return buffer_[0] != 0; }
void RecordView::SetDeleted(bool deleted) { buffer_[0] = deleted ? 1 : 0; }

std::string RecordView::FieldText(int n) const {
    std::string text;
    AppendFieldText(n, text);
    return text;
}

void RecordView::AppendFieldText(int n, std::string& out) const {
    if (n < 1 || n > static_cast<int>(layout_.fields.size())) return;
    const FieldInfo& f = layout_.fields[static_cast<std::size_t>(n - 1)];
    const std::uint8_t* p = buffer_.data() + f.bufferOffset;
    switch (f.type) {
    case 'C':
    case 'D': {
        const std::size_t room = f.bufferSize - 1;
        // The length byte is capped by the field's room, so a value too large for the field cannot
        // read into the next one.
        out.append(reinterpret_cast<const char*>(p) + 1, std::min<std::size_t>(p[0], room));
        return;
    }
    case 'L': out += p[0] ? "Y" : "N"; return;
    case 'M': out += GetLong(p) != 0 ? "MEMO" : "memo"; return;
    default: out += FormatNumber(f.decimals > 0 ? Real48ToDouble(p) : GetLong(p), f.width, f.decimals);
    }
}

void RecordView::SetFieldText(int n, std::string_view text) {
    if (n < 1 || n > static_cast<int>(layout_.fields.size())) return;
    const FieldInfo& f = layout_.fields[static_cast<std::size_t>(n - 1)];
    std::uint8_t* p = buffer_.data() + f.bufferOffset;
    switch (f.type) {
    case 'C':
    case 'D': {
        // Bytes after the new length keep their old content. Readers must go by the length byte,
        // as ToRaw does when it pads the rest with blanks.
        const std::size_t length = std::min(text.size(), f.bufferSize - 1);
        p[0] = static_cast<std::uint8_t>(length);
        std::memcpy(p + 1, text.data(), length);
        break;
    }
    case 'L': p[0] = !text.empty() && IsTrueLetter(text[0]); break;
    case 'M': PutLong(p, ClampToLong(ParseNumber(text))); break;
    default:
        if (f.decimals > 0) {
            DoubleToReal48(ParseNumber(text), p);
        } else {
            PutLong(p, ClampToLong(ParseNumber(text)));
        }
    }
}

void RecordView::Clear() {
    buffer_[0] = 0;
    for (const FieldInfo& f : layout_.fields) {
        std::uint8_t* p = buffer_.data() + f.bufferOffset;
        // All zero bytes already mean 0 for both number forms, false for L and no block for M;
        // only C and D need more.
        std::memset(p, 0, f.bufferSize);
        if (f.type == 'C') {
            p[0] = static_cast<std::uint8_t>(f.width);
            std::memset(p + 1, ' ', static_cast<std::size_t>(f.width));
        } else if (f.type == 'D') {
            p[0] = kBlankDate.size();
            std::memcpy(p + 1, kBlankDate.data(), kBlankDate.size());
        }
    }
}

void RecordView::FromRaw(const std::uint8_t* raw) {
    buffer_[0] = raw[0] == kDeletedFlag ? 1 : 0;
    if (layout_.allCharacter) {  // the common case (every scan step), kept to plain copies
        CopyCharacterFields(layout_.fields, raw, raw + layout_.recordLength, buffer_.data(),
                            buffer_.data() + buffer_.size());
        return;
    }
    for (const FieldInfo& f : layout_.fields) {
        std::uint8_t* p = buffer_.data() + f.bufferOffset;
        const std::uint8_t* src = raw + f.fileOffset;
        const std::string_view stored = RawFieldText(f, raw);
        switch (f.type) {
        case 'C':
            p[0] = static_cast<std::uint8_t>(f.width);
            std::memcpy(p + 1, src, static_cast<std::size_t>(f.width));
            break;
        case 'D': {
            const std::string text = DateToBuffer(stored);
            std::memset(p, 0, f.bufferSize);
            p[0] = static_cast<std::uint8_t>(text.size());
            std::memcpy(p + 1, text.data(), text.size());
            break;
        }
        case 'L': p[0] = IsTrueLetter(static_cast<char>(src[0])); break;
        case 'M': PutLong(p, ClampToLong(ParseNumber(stored))); break;
        default:
            if (f.decimals > 0) {
                DoubleToReal48(ParseNumber(stored), p);
            } else {
                PutLong(p, ClampToLong(ParseNumber(stored)));
            }
        }
    }
}

void RecordView::ToRaw(std::uint8_t* raw) const {
    raw[0] = buffer_[0] ? kDeletedFlag : kLiveFlag;
    for (const FieldInfo& f : layout_.fields) {
        const std::uint8_t* p = buffer_.data() + f.bufferOffset;
        std::uint8_t* dst = raw + f.fileOffset;
        const auto width = static_cast<std::size_t>(f.width);
        std::string text;
        switch (f.type) {
        case 'C': {
            const std::size_t length = std::min<std::size_t>(p[0], width);
            // memmove: for a length the compiler knows to be under 256 it expands memcpy inline
            // into a string move whose start-up costs more than the copy, for each field of
            // each record written; the library call is several times faster.
            std::memmove(dst, p + 1, length);
            std::memset(dst + length, ' ', width - length);
            continue;
        }
        case 'D': text = DateToStored(FieldText(static_cast<int>(&f - layout_.fields.data()) + 1)); break;
        case 'L': text = p[0] ? "T" : "F"; break;
        case 'M': {
            const std::int32_t block = GetLong(p);
            text = block != 0 ? NumberToStored(block, f) : std::string(width, ' ');
            break;
        }
        default: text = NumberToStored(f.decimals > 0 ? Real48ToDouble(p) : GetLong(p), f);
        }
        text.resize(width, ' ');
        std::memcpy(dst, text.data(), width);
    }
}

// For a number field of width 4 with 1 decimal, "5" becomes " 5.0". A date in the wrong form
// becomes eight blanks, the same as a blank stored date. C text is not padded to the width, so a
// caller comparing it must allow for trailing blanks in the record.
std::string StoredForm(const FieldInfo& f, std::string_view value) {
    switch (f.type) {
    case 'N':
    case 'F': return NumberToStored(ParseNumber(value), f);
    case 'L': return !value.empty() && IsTrueLetter(value[0]) ? "T" : "F";
    case 'D': return DateToStored(value);
    default: return std::string(value);
    }
}

}  // namespace store::table
