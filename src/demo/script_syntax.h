// The demo script's line syntax. A line is one command chosen by its first character
// (either case): K a key token, T a default delay, W a single wait (milliseconds), M a
// message (the text from the line's third character); anything else, or an empty line,
// is a comment. Numbers are a whole operand: an optional sign and decimal digits, or "$"
// and hexadecimal digits, within 32 bits.
// Key tokens: one character c (code c); "^" and a character (control code: "@" 0,
// "A".."_" 1..31, "a".."z" 1..26); "#" and a number 0..255 (that code); "kb" and a key
// name of the framework's key table (any case). Character events carry the scan code of
// ScanCodeTable. A token that matches none of these gives an evNothing event.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/event.h"

namespace demo {

inline constexpr std::size_t kMaxLineLength = 255;

// The scan code of the key that produces each character (US layout); 0 for 127..255.
const std::array<std::uint8_t, 256>& ScanCodeTable();

std::optional<std::int32_t> ParseNumber(std::string_view text);
TEvent ParseKeyToken(std::string_view token);

enum class LineKind { Comment, Key, SetDefaultDelay, Wait, Message };

struct ScriptLine {
    LineKind kind = LineKind::Comment;
    TEvent key;                           // Key
    std::optional<std::int32_t> number;   // SetDefaultDelay, Wait: nothing when invalid
    std::string text;                     // Message
};

ScriptLine ParseScriptLine(std::string_view line);

}  // namespace demo
