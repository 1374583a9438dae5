// The result codes of the data core: 0 for success, the DOS code of a failing file
// operation below 210 (platform/dos_error.h), and from 210 the codes that the table layer
// and the index raise themselves, named here once for both layers and their callers.
#pragma once

#include <cstdint>

namespace store::table {

using TableCode = std::uint16_t;

inline constexpr TableCode kNotDbase = 210;              // the file is not a dBASE table
inline constexpr TableCode kBadFieldDefinition = 211;    // invalid field definition or field type
inline constexpr TableCode kBadRecordPosition = 212;     // no such record, SKIP past the end, a key not in the index
inline constexpr TableCode kUnexpectedEnd = 213;         // a file ends before the bytes it must hold
inline constexpr TableCode kFileInUse = 214;             // the file is open already; append to itself
inline constexpr TableCode kNoTable = 215;               // no table open in the work area
inline constexpr TableCode kSizeMismatch = 216;          // record buffer or key of the wrong size
inline constexpr TableCode kBadArgument = 220;           // work area, field, alias, order, search or file name
inline constexpr TableCode kIndexNotOpen = 221;
inline constexpr TableCode kIndexCorrupted = 222;
inline constexpr TableCode kIndexVersionMismatch = 223;
inline constexpr TableCode kInternalError = 254;         // an impossible state inside the table or the index

}  // namespace store::table
