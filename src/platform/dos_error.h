// DOS error codes, as the program reports them, taken from the errno of a failed call.
#pragma once

#include <cstdint>

namespace platform {

using DosCode = std::uint16_t;  // 0 is success

inline constexpr DosCode kDosOk = 0;
inline constexpr DosCode kDosFileNotFound = 2;
inline constexpr DosCode kDosPathNotFound = 3;
inline constexpr DosCode kDosTooManyOpenFiles = 4;
inline constexpr DosCode kDosAccessDenied = 5;
inline constexpr DosCode kDosInvalidHandle = 6;
inline constexpr DosCode kDosOutOfMemory = 8;
inline constexpr DosCode kDosFileExists = 80;
inline constexpr DosCode kDosReadFault = 100;
inline constexpr DosCode kDosWriteFault = 101;

// What kind of call failed: an unknown errno becomes 5 on open, 100 on read, 101 on write.
enum class FileOpKind { Open, Read, Write };

[[nodiscard]] DosCode DosCodeFromErrno(int err, FileOpKind kind);

}  // namespace platform
