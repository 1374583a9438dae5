// Type-ahead in the Plant List, without a screen.
//   TypedPrefix     the text typed so far: printable characters add to it, Backspace
//                   shortens it, and it lapses one second after the last key (a key after
//                   that starts a new text). Times are the caller's milliseconds.
//   NamePrefixIndex the names of a sorted list upper-cased and sorted, with the smallest
//                   list position over each range, so that the first listed name that
//                   begins with a text in any letter case is found in O(log n) without a
//                   scan of the list. Build it again after the list changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TStringCollection;

namespace views {

class TypedPrefix {
public:
    static constexpr std::uint32_t kLapseMs = 1000;

    void Type(char c, std::uint32_t nowMs);
    void Backspace(std::uint32_t nowMs);
    void Clear() { text_.clear(); }
    // The text, or empty once it has lapsed.
    std::string_view Text(std::uint32_t nowMs) const;

private:
    bool Lapsed(std::uint32_t nowMs) const { return nowMs - lastKeyMs_ > kLapseMs; }
    std::string text_;
    std::uint32_t lastKeyMs_ = 0;
};

class NamePrefixIndex {
public:
    void Build(const TStringCollection& names);
    // The list position of the first name that begins with prefix in any letter case.
    std::optional<std::size_t> First(std::string_view prefix) const;

private:
    std::size_t SmallestPosition(std::size_t from, std::size_t to) const;  // over [from, to)
    std::vector<std::string> upper_;     // the names upper-cased, sorted
    std::vector<std::size_t> minTree_;   // a segment tree of list positions over upper_'s order
};

}  // namespace views
