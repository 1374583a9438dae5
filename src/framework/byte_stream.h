// The little-endian byte layouts of the framework's own files (resource file, help file).
// ByteReader reads front to back and checks every read: a read past the end marks the
// reader failed and gives 0 or empty text, so a loader checks ok() once at the end.
// PutU16 and PutU32 append values in the same layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    void Fail() { ok_ = false; }

    std::uint8_t U8() { return Need(1) ? static_cast<std::uint8_t>(bytes_[pos_++]) : 0; }
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::string Bytes(std::size_t n) {
        if (!Need(n)) return {};
        std::string s(bytes_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    std::string Str() { return Bytes(U8()); }  // a text led by its length byte

private:
    bool Need(std::size_t n) {
        if (ok_ && bytes_.size() - pos_ < n) ok_ = false;
        return ok_;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

inline void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}
