// TDataString<N>: the plain-record form of a text control's data: a length byte and up
// to N characters (N <= 255), as input lines and dialogs transfer it with GetData/SetData.
// A dialog's record lists its controls' data in insertion order with no gaps, so declare
// it packed and read its members by value (a reference to a packed member may be
// misaligned):
//   #pragma pack(push, 1)
//   struct TSearchData { TDataString<50> key; std::uint16_t kind; TMemoData<254> notes; };
//   #pragma pack(pop)
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct TDataString {
    static_assert(N <= 255);
    std::uint8_t length = 0;
    char text[N] = {};

    std::string Str() const { return std::string(text, std::min<std::size_t>(length, N)); }
    void Set(std::string_view s) {
        length = static_cast<std::uint8_t>(std::min(s.size(), N));
        std::memcpy(text, s.data(), length);
    }
};

// Reads or writes a length-prefixed text of at most maxLen characters at record.
std::string ReadDataString(const void* record, std::size_t maxLen);
void WriteDataString(void* record, std::size_t maxLen, std::string_view text);
