// The names of a table gathered for Show All Names, kept small and sorted fast: each name
// once without its trailing blanks in one buffer, and per name its first 24 bytes
// (blank-padded, as stored) as three big-endian numbers beside its place in the buffer.
// Names sort as their stored bytes at full width do (a shorter name as if padded with
// blanks), duplicates kept: by a byte-wise radix sort of those numbers, and among names
// that agree on them by the next 24 bytes, loaded into the numbers in their place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace search {

class NameBlock {
public:
    // Room for `expected` names of a field `width` wide (at most 255).
    NameBlock(std::size_t width, std::size_t expected);
    void Add(std::string_view stored);  // a name field as stored; its trailing blanks are dropped
    void Append(const NameBlock& other);  // every name of other, after these
    void Sort();
    std::size_t Count() const { return entries_.size(); }
    // Name i (in sorted order once sorted) without its trailing blanks.
    std::string_view Name(std::size_t i) const;

private:
    static constexpr std::size_t kHeadWords = 3;
    static constexpr std::size_t kHeadBytes = 8 * kHeadWords;
    static constexpr unsigned kLengthBits = 8;
    struct Entry {
        std::array<std::uint64_t, kHeadWords> head;  // big-endian, compared as numbers
        std::uint64_t place;  // offset in the buffer << kLengthBits | length
    };

    std::string_view Text(const Entry& e) const;
    void LoadHead(Entry* e, std::size_t from) const;  // kHeadBytes from `from` on, blank-padded
    void SortFrom(std::span<Entry> entries, std::size_t from, std::size_t threads = 1);

    std::vector<Entry> entries_;
    std::string text_;
};

}  // namespace search
