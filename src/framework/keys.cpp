/*
 * Translates between key names, characters, scan codes and 16-bit key codes by constant tables,
 * keeping no state. An Alt code has a scan code in its high byte and 0 in its low byte;
 * AltCodeOfChar and CharOfAltCode use that layout in opposite directions over the same letter
 * tables. Input without a match gives 0, or nullopt for a name.
 */
#include "framework/keys.h"

#include <array>
#include <cctype>

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Parallel to kLetters: entry i belongs to letter i, so the order of both must agree.
// ScanCodeOfChar also uses this table for the control codes 1..26.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Names are in capitals without separators, since KeyCodeByName compares them exactly. The count
// must follow the rows: one too small does not compile, one too large leaves default rows at the
// end.
constexpr std::array<TKeyName, 110> kNames = {{
    {"ALTA", kbAltA}, {"ALTB", kbAltB}, {"ALTC", kbAltC}, {"ALTD", kbAltD}, {"ALTE", kbAltE},
    {"ALTF", kbAltF}, {"ALTG", kbAltG}, {"ALTH", kbAltH}, {"ALTI", kbAltI}, {"ALTJ", kbAltJ},
    {"ALTK", kbAltK}, {"ALTL", kbAltL}, {"ALTM", kbAltM}, {"ALTN", kbAltN}, {"ALTO", kbAltO},
    {"ALTP", kbAltP}, {"ALTQ", kbAltQ}, {"ALTR", kbAltR}, {"ALTS", kbAltS}, {"ALTT", kbAltT},
    {"ALTU", kbAltU}, {"ALTV", kbAltV}, {"ALTW", kbAltW}, {"ALTX", kbAltX}, {"ALTY", kbAltY},
    {"ALTZ", kbAltZ},
    {"ALT1", kbAlt1}, {"ALT2", kbAlt2}, {"ALT3", kbAlt3}, {"ALT4", kbAlt4}, {"ALT5", kbAlt5},
    {"ALT6", kbAlt6}, {"ALT7", kbAlt7}, {"ALT8", kbAlt8}, {"ALT9", kbAlt9}, {"ALT0", kbAlt0},
    {"F1", kbF1}, {"F2", kbF2}, {"F3", kbF3}, {"F4", kbF4}, {"F5", kbF5},
    {"F6", kbF6}, {"F7", kbF7}, {"F8", kbF8}, {"F9", kbF9}, {"F10", kbF10},
    {"SHIFTF1", kbShiftF1}, {"SHIFTF2", kbShiftF2}, {"SHIFTF3", kbShiftF3}, {"SHIFTF4", kbShiftF4},
    {"SHIFTF5", kbShiftF5}, {"SHIFTF6", kbShiftF6}, {"SHIFTF7", kbShiftF7}, {"SHIFTF8", kbShiftF8},
    {"SHIFTF9", kbShiftF9}, {"SHIFTF10", kbShiftF10},
    {"CTRLF1", kbCtrlF1}, {"CTRLF2", kbCtrlF2}, {"CTRLF3", kbCtrlF3}, {"CTRLF4", kbCtrlF4},
    {"CTRLF5", kbCtrlF5}, {"CTRLF6", kbCtrlF6}, {"CTRLF7", kbCtrlF7}, {"CTRLF8", kbCtrlF8},
    {"CTRLF9", kbCtrlF9}, {"CTRLF10", kbCtrlF10},
    {"ALTF1", kbAltF1}, {"ALTF2", kbAltF2}, {"ALTF3", kbAltF3}, {"ALTF4", kbAltF4},
    {"ALTF5", kbAltF5}, {"ALTF6", kbAltF6}, {"ALTF7", kbAltF7}, {"ALTF8", kbAltF8},
    {"ALTF9", kbAltF9}, {"ALTF10", kbAltF10},
    {"ALTEQUAL", kbAltEqual}, {"ALTMINUS", kbAltMinus}, {"ALTSPACE", kbAltSpace},
    {"ALTBACK", kbAltBack},
    {"BACK", kbBack}, {"CTRLBACK", kbCtrlBack}, {"CTRLDEL", kbCtrlDel}, {"CTRLEND", kbCtrlEnd},
    {"CTRLENTER", kbCtrlEnter}, {"CTRLHOME", kbCtrlHome}, {"CTRLINS", kbCtrlIns},
    {"CTRLLEFT", kbCtrlLeft}, {"CTRLPGDN", kbCtrlPgDn}, {"CTRLPGUP", kbCtrlPgUp},
    {"CTRLPRTSC", kbCtrlPrtSc}, {"CTRLRIGHT", kbCtrlRight}, {"DEL", kbDel}, {"DOWN", kbDown},
    {"END", kbEnd}, {"ENTER", kbEnter}, {"ESC", kbEsc}, {"GRAYMINUS", kbGrayMinus},
    {"HOME", kbHome}, {"INS", kbIns}, {"LEFT", kbLeft}, {"PGDN", kbPgDn}, {"PGUP", kbPgUp},
    {"GRAYPLUS", kbGrayPlus}, {"RIGHT", kbRight}, {"SHIFTDEL", kbShiftDel},
    {"SHIFTINS", kbShiftIns}, {"SHIFTTAB", kbShiftTab}, {"TAB", kbTab}, {"UP", kbUp},
}};

// Scan codes of the printable characters 32..126 on a US keyboard.
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr std::array<std::uint8_t, 95> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};
// Compares lengths only: values in the wrong order, or left out at the end of the array and so
// zero, would still pass.
static_assert(kPrintable.size() == kPrintableScan.size());

}  // namespace

std::span<const TKeyName> KeyNameTable() { return kNames; }

// No case folding is done: "ALTF1" is found, while "AltF1" gives nullopt.
std::optional<std::uint16_t> KeyCodeByName(std::string_view upperName) {
    for (const TKeyName& k : kNames) {
        if (k.name == upperName) return k.code;
    }
    return std::nullopt;
}

// Control codes 1..26 share the letters' entries, so 3 uses index 2, that of 'C'. Codes 27..31 lie
// outside that table and have their own cases; printable characters are indexed by c - 32, and
// codes from 127 up give 0.
std::uint8_t ScanCodeOfChar(std::uint8_t c) {
    if (c == 0) return 0x79;
    if (c >= 1 && c <= 26) return kLetterScan[c - 1];
    switch (c) {
        case 27: return 0x1A;
        case 28: return 0x2B;
        case 29: return 0x1B;
        case 30: return 0x07;
        case 31: return 0x0C;
        default: break;
    }
    if (c >= 32 && c <= 126) return kPrintableScan[c - 32];
    return 0;
}

// Upper and lower case give the same code. The cast to unsigned char is needed because toupper is
// undefined for negative values other than EOF.
std::uint16_t AltCodeOfChar(char c) {
    const auto u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const auto pos = kLetters.find(u); u != 0 && pos != std::string_view::npos) {
        return static_cast<std::uint16_t>(kLetterScan[pos] << 8);
    }
    // Relies on the codes of 1 to 9 being 0x100 apart: '3' gives kbAlt1 + 0x200. Zero has a
    // constant of its own.
    if (u >= '1' && u <= '9') return static_cast<std::uint16_t>(kbAlt1 + (u - '1') * 0x100);
    if (u == '0') return kbAlt0;
    return 0;
}

// Letters come back as capitals, so the code made from 'q' gives 'Q'. A code with a non-zero low
// byte is turned away first, which the digit range below depends on.
char CharOfAltCode(std::uint16_t code) {
    if ((code & 0xFF) != 0) return 0;
    for (std::size_t i = 0; i < kLetterScan.size(); ++i) {
        if (code == (kLetterScan[i] << 8)) return kLetters[i];
    }
    // With the low byte known to be 0, the shift yields the digit's distance from '1': kbAlt1 +
    // 0x200 gives 2, hence '3'.
    if (code >= kbAlt1 && code <= kbAlt9) return static_cast<char>('1' + ((code - kbAlt1) >> 8));
    if (code == kbAlt0) return '0';
    return 0;
}
