// The bytes of a dBASE table header and the record layout derived from it.
//
// ParseHeader reads versions 0x03, 0x83, 0x8B (32-byte descriptors from offset 32 up to a
// 0x0D byte) and 0x02 (the older layout: 16-bit count at 1, record length at 6, 16-byte
// descriptors from 8, records from 521). It never reads past the bytes it is given.
// BuildLayout computes field positions for new tables; EncodeHeader writes a version 0x03
// (0x83 with memo fields) header, descriptors and the 0x0D terminator.
// A record buffer holds a deleted flag byte and then each field in its buffer form
// (C: length byte + width characters; D: length byte + 10; N/F: 6-byte real with decimals,
// 4-byte longint without; L: 1; M: 4-byte block number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace store::table {

using RecordNumber = std::int64_t;

// The first byte of a stored record: kDeletedFlag marks it deleted, kLiveFlag not.
inline constexpr std::uint8_t kDeletedFlag = '*';
inline constexpr std::uint8_t kLiveFlag = ' ';

// A field as a caller defines it for CreateDbf.
struct FieldDef {
    std::string name;  // up to 10 characters
    char type;         // C, D, F, L, M or N
    int width;
    int decimals;
};

struct FieldInfo {
    std::string name;
    char type;
    int width;
    int decimals;
    std::size_t fileOffset;    // position in the raw record (after the flag byte)
    std::size_t bufferOffset;  // position of the field in the record buffer
    std::size_t bufferSize;
};

struct TableLayout {
    std::uint8_t version = 0x03;
    std::size_t headerLength = 0;
    std::size_t recordLength = 1;  // flag byte + the field widths
    std::size_t bufferSize = 1;    // flag byte + the buffer forms of the fields
    std::vector<FieldInfo> fields;
    bool allCharacter = false;  // only C fields: the buffer is the record with length bytes

    bool HasMemo() const;
    // Field number (1-based) with this name, compared case-blind; 0 when there is none.
    int FindField(std::string_view name) const;
    // Same names, types, widths and decimals in the same order.
    bool SameStructure(const TableLayout& other) const;
};

// Size of a field's buffer form.
std::size_t BufferSizeOf(char type, int decimals);
bool IsValidFieldType(char type);

enum class HeaderStatus {
    Ok,
    NotDbase,      // wrong version byte, impossible lengths, descriptors without end
    BadFieldType,  // a field of an unknown type or an impossible width
};

struct ParsedHeader {
    HeaderStatus status = HeaderStatus::NotDbase;
    TableLayout layout;
    RecordNumber recordCount = 0;  // as the header says
    std::string badFieldName;      // for BadFieldType
    char badFieldType = 0;
};

// head: the first bytes of the file (at least the whole header when the file has one).
ParsedHeader ParseHeader(std::span<const std::uint8_t> head);

// Field positions and sizes for defs that have already been checked.
TableLayout BuildLayout(const std::vector<FieldDef>& defs);

// The language-driver byte of a version 0x03, 0x83 or 0x8B header: 0x01 declares code
// page 437, so that other programs decode the text as the program stores it; 0 declares
// nothing. Opening a table ignores the byte (its text is read as CP437 whatever it says).
inline constexpr std::size_t kLanguageDriverOffset = 29;
inline constexpr std::uint8_t kCodePage437Driver = 0x01;

// Declares code page 437 in the header of a table of layout that declares none; a 0x02
// header has no such byte, and another declaration is kept.
void DeclareCodePage437(const TableLayout& layout, std::vector<std::uint8_t>& header);

// Header, descriptors and 0x0D of a table with count records, stamped with date, code
// page 437 declared.
std::vector<std::uint8_t> EncodeHeader(const TableLayout& layout, RecordNumber count,
                                       platform::Date date);

// The header bytes that FlushDbf rewrites (date of last update and record count), at
// offset kHeaderStampOffset: 7 bytes from offset 1 (0x02 tables: 5 bytes from offset 1).
std::vector<std::uint8_t> EncodeHeaderStamp(const TableLayout& layout, RecordNumber count,
                                            platform::Date date);
inline constexpr std::int64_t kHeaderStampOffset = 1;

inline constexpr std::uint8_t kHeaderTerminator = 0x0D;
inline constexpr std::uint8_t kEndOfFile = 0x1A;
inline constexpr std::size_t kMaxFields = 255;

}  // namespace store::table
