// The result of an index operation: 0 for success, else the table layer's error code and
// the message the user is shown. Expected failures travel as a Status, never as exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace store::index {

inline constexpr std::uint16_t kBadRecordPosition = 212;
inline constexpr std::uint16_t kShortRead = 213;
inline constexpr std::uint16_t kInUse = 214;
inline constexpr std::uint16_t kNoTable = 215;
inline constexpr std::uint16_t kKeyLengthWrong = 216;
inline constexpr std::uint16_t kNoMemory = 217;
inline constexpr std::uint16_t kCommitFailed = 219;
inline constexpr std::uint16_t kBadArgument = 220;
inline constexpr std::uint16_t kIndexNotOpen = 221;
inline constexpr std::uint16_t kCorrupted = 222;
inline constexpr std::uint16_t kVersionMismatch = 223;
inline constexpr std::uint16_t kInternal = 254;

struct [[nodiscard]] Status {
    std::uint16_t code = 0;
    std::string message;

    bool ok() const { return code == 0; }
};

inline Status Ok() { return {}; }
inline Status Fail(std::uint16_t code, std::string message) { return {code, std::move(message)}; }

}  // namespace store::index
