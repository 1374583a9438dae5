// Typed access to a record buffer (the caller's bytes, laid out by a TableLayout), so that
// no caller computes offsets by hand. Field numbers are 1-based; a number outside
// 1..FieldCount reads as empty text and is ignored on writes.
//
// FromRaw/ToRaw convert between the buffer and a raw file record: a C field is read at
// full width (trailing blanks kept) and written cut or padded with blanks to its width;
// the flag byte is 1 for kDeletedFlag ("*") and writes kDeletedFlag when nonzero, else kLiveFlag.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/table/dbf_layout.h"

namespace store::table {

class RecordView {
public:
    RecordView(const TableLayout& layout, std::span<std::uint8_t> buffer);

    bool Deleted() const;
    void SetDeleted(bool deleted);

    // The field as text: C and D as held in the buffer, N and F formatted to the field
    // width (with its decimals), L "Y" or "N", M "MEMO" when a block is set, else "memo".
    std::string FieldText(int n) const;
    // The same text appended to out.
    void AppendFieldText(int n, std::string& out) const;
    // Sets the field from text: C cut to the width, D as "MM/DD/YY" text, N and F parsed
    // as a number, L true for T, Y, t or y, M a block number.
    void SetFieldText(int n, std::string_view text);

    // Deleted flag 0, C fields full of blanks, D fields the blank date, numbers 0, L false.
    void Clear();
    void FromRaw(const std::uint8_t* raw);
    void ToRaw(std::uint8_t* raw) const;

    const TableLayout& Layout() const { return layout_; }
    std::span<std::uint8_t> Bytes() const { return buffer_; }

private:
    const TableLayout& layout_;
    std::span<std::uint8_t> buffer_;
};

// The stored (file) form of a value for field f, as LOCATE compares it: C unchanged,
// N and F right-aligned to the width, L "T" or "F", D "YYYYMMDD" from "MM/DD/YY".
std::string StoredForm(const FieldInfo& f, std::string_view value);

// The stored text of field f inside a raw record.
inline std::string_view RawFieldText(const FieldInfo& f, const std::uint8_t* raw) {
    return {reinterpret_cast<const char*>(raw) + f.fileOffset, static_cast<std::size_t>(f.width)};
}

}  // namespace store::table
