// Key codes: the PC BIOS keyboard codes, scan code * 256 + character code. A plain
// character key carries its character in the low byte; special keys have 0 there.
// KeyCodeByName looks up the key names of the demo script and the resource files
// (upper case, no "kb" prefix: "ALTX", "F10", "SHIFTDEL"); ScanCodeOfChar gives the
// US-layout scan code that goes with a character code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Shift states carried by key events (TEvent::shiftState).
constexpr std::uint8_t kbShift = 0x03;
constexpr std::uint8_t kbCtrlShift = 0x04;
constexpr std::uint8_t kbAltShift = 0x08;

constexpr std::uint16_t kbNoKey = 0x0000;
constexpr std::uint16_t kbEsc = 0x011B, kbAltSpace = 0x0200, kbCtrlIns = 0x0400, kbShiftIns = 0x0500;
constexpr std::uint16_t kbCtrlDel = 0x0600, kbShiftDel = 0x0700, kbBack = 0x0E08, kbCtrlBack = 0x0E7F;
constexpr std::uint16_t kbShiftTab = 0x0F00, kbTab = 0x0F09, kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A;
constexpr std::uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbGrayMinus = 0x4A2D;
constexpr std::uint16_t kbLeft = 0x4B00, kbRight = 0x4D00, kbGrayPlus = 0x4E2B, kbEnd = 0x4F00;
constexpr std::uint16_t kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300;
constexpr std::uint16_t kbCtrlPrtSc = 0x7200, kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400;
constexpr std::uint16_t kbCtrlEnd = 0x7500, kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700;
constexpr std::uint16_t kbAltMinus = 0x8200, kbAltEqual = 0x8300, kbCtrlPgUp = 0x8400;
constexpr std::uint16_t kbCtrlUp = 0x8D00, kbCtrlDown = 0x9100;
constexpr std::uint16_t kbAltHome = 0x9700, kbAltUp = 0x9800, kbAltPgUp = 0x9900, kbAltLeft = 0x9B00;
constexpr std::uint16_t kbAltRight = 0x9D00, kbAltEnd = 0x9F00, kbAltDown = 0xA000, kbAltPgDn = 0xA100;
constexpr std::uint16_t kbAltIns = 0xA200, kbAltDel = 0xA300, kbAltBack = 0x0E00;
// Control characters as the keyboard delivers them with Ctrl held.
constexpr std::uint16_t kbCtrlC = 0x2E03, kbCtrlZ = 0x2C1A;

constexpr std::uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
constexpr std::uint16_t kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr std::uint16_t kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700;
constexpr std::uint16_t kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00;
constexpr std::uint16_t kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00;
constexpr std::uint16_t kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100;
constexpr std::uint16_t kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500;
constexpr std::uint16_t kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700;
constexpr std::uint16_t kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00;
constexpr std::uint16_t kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00;
constexpr std::uint16_t kbAltF9 = 0x7000, kbAltF10 = 0x7100;

constexpr std::uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00;
constexpr std::uint16_t kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00;
constexpr std::uint16_t kbAlt9 = 0x8000, kbAlt0 = 0x8100;

constexpr std::uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000;
constexpr std::uint16_t kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300;
constexpr std::uint16_t kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600;
constexpr std::uint16_t kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900;
constexpr std::uint16_t kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400;
constexpr std::uint16_t kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00;
constexpr std::uint16_t kbAltY = 0x1500, kbAltZ = 0x2C00;

struct TKeyName {
    std::string_view name;  // upper case, e.g. "ALTX"
    std::uint16_t code;
};

// The 110 named keys, in a fixed order (letters, digits, F-keys, then the rest).
std::span<const TKeyName> KeyNameTable();
// Exact lookup of an upper-case name in KeyNameTable().
std::optional<std::uint16_t> KeyCodeByName(std::string_view upperName);

std::uint8_t ScanCodeOfChar(std::uint8_t c);
// The Alt+letter/digit code for a character ('x' -> kbAltX), 0 if there is none.
std::uint16_t AltCodeOfChar(char c);
// The character an Alt code stands for (kbAltX -> 'X'), 0 if it is no Alt letter or digit.
char CharOfAltCode(std::uint16_t code);
