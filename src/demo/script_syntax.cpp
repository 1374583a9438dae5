/*
 * Turns one script line into a command with its operand already decoded. ParseScriptLine picks the
 * command by the first character and passes the trimmed operand to ParseKeyToken or ParseNumber.
 * Bad input raises no error: it comes back as an empty number, an evNothing event or a comment
 * line, so the caller decides what to do with it.
 */
#include "demo/script_syntax.h"

#include <cctype>
#include <limits>

#include "framework/keys.h"
#include "platform/blanks.h"

namespace demo {

const std::array<std::uint8_t, 256>& ScanCodeTable() {
    // Built once, on the first call; later calls return the same table.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = ScanCodeOfChar(static_cast<std::uint8_t>(c));
        return t;
    }();
    return table;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const bool hex = !text.empty() && text[0] == '$';
    if (hex) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // A negative decimal may reach one further than a positive one: -2147483648 is accepted,
    // 2147483648 is not.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        int digit;
        if (std::isdigit(c)) {
            digit = c - '0';
        } else if (hex && std::isxdigit(c)) {
            digit = std::toupper(c) - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Testing after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap however long the operand is.
        if (value > limit) return std::nullopt;
    }
    // A hexadecimal number is a 32-bit pattern ($FFFFFFFF is -1).
    auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Negating as unsigned avoids signed overflow: for -2147483648 the pattern 0x80000000 negates
    // to itself.
    if (negative) result = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result));
    return result;
}

namespace {

TEvent CharEvent(std::uint8_t code) {
    // The scan code fills the high byte of the key code and the character the low byte.
    return TEvent::Key(static_cast<std::uint16_t>(ScanCodeTable()[code] << 8 | code));
}

std::optional<std::uint8_t> ControlCode(unsigned char c) {
    if (c == '@') return 0;
    // Upper case and the five signs after Z: "A" is 65 - 64 = 1, "[" is 91 - 64 = 27.
    if (c >= 'A' && c <= '_') return static_cast<std::uint8_t>(c - 64);
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 96);
    return std::nullopt;
}

}  // namespace

TEvent ParseKeyToken(std::string_view token) {
    // Tested first, so that a lone "^" or "#" stands for itself instead of opening a longer token.
    if (token.size() == 1) return CharEvent(static_cast<std::uint8_t>(token[0]));
    if (token.size() >= 2 && token[0] == '^') {
        if (const auto code = ControlCode(static_cast<unsigned char>(token[1]))) return CharEvent(*code);
        return TEvent{};
    }
    if (token.size() >= 2 && token[0] == '#') {
        const auto n = ParseNumber(token.substr(1));
        if (n && *n >= 0 && *n <= 255) return CharEvent(static_cast<std::uint8_t>(*n));
        return TEvent{};
    }
    // An unknown name after "kb" falls through to the evNothing event below.
    if (token.size() >= 2 && std::toupper(static_cast<unsigned char>(token[0])) == 'K' &&
        std::toupper(static_cast<unsigned char>(token[1])) == 'B') {
        std::string name;
        for (char c : token.substr(2)) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const auto code = KeyCodeByName(name)) return TEvent::Key(*code);
    }
    return TEvent{};
}

ScriptLine ParseScriptLine(std::string_view line) {
    ScriptLine result;
    if (line.empty()) return result;
    // Trimming lets "K #32" and "K#32" mean the same; it also means that a space key has to be
    // written as #32.
    const std::string_view operand = platform::TrimBlanks(line.substr(1));
    switch (std::toupper(static_cast<unsigned char>(line[0]))) {
        case 'K':
            result.kind = LineKind::Key;
            result.key = ParseKeyToken(operand);
            break;
        case 'T':
            result.kind = LineKind::SetDefaultDelay;
            result.number = ParseNumber(operand);
            break;
        case 'W':
            result.kind = LineKind::Wait;
            result.number = ParseNumber(operand);
            break;
        case 'M':
            result.kind = LineKind::Message;
            // Taken from the untrimmed line, so further leading blanks stay in the message. The
            // size test matters for a lone "M", where substr(2) would throw.
            result.text = std::string(line.size() > 2 ? line.substr(2) : std::string_view());
            break;
        default:
            break;
    }
    return result;
}

}  // namespace demo
