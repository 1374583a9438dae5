// THistoryBlock: the history lists of input lines and choice fields, all in one block of
// a fixed size (the program sets 8192 bytes). Each list has a number 1..255.
//   Add(list, text): removes an entry of the same list equal to text (exact, case-
//     sensitive), then makes text that list's newest entry. Empty texts are never added;
//     texts longer than 255 characters are cut. When the entry does not fit, the oldest
//     entries of the whole block, whatever their list, are dropped until it does.
//   Entries(list): the texts newest first (entry 0 is the newest).
//   Image / Load: the block as the history file stores it, little-endian: a 16-bit count
//     N of the bytes that follow, then the block itself: a start marker 0 and the entries
//     newest first, each 0, list number, length L, L characters. The used part never
//     reaches the block size, so N <= size - 1 (8191). Load replaces the whole content and
//     validates every byte; on any fault the block is left empty and the status says why.
// The framework keeps one block for THistory (HistoryBlock); its size is chosen with
// SetHistorySize before the first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class THistoryStatus {
    Ok,
    Truncated,  // fewer bytes than the count announces
    TooLarge,   // the count exceeds what the block holds
    Damaged,    // a bad start marker, entry header, list number or empty entry
};

class THistoryBlock {
public:
    static constexpr std::size_t kDefaultSize = 8192;
    explicit THistoryBlock(std::size_t size = kDefaultSize);

    void Add(std::uint8_t list, std::string_view text);
    std::vector<std::string> Entries(std::uint8_t list) const;
    std::size_t Count(std::uint8_t list) const;
    // Entry `index` of the list (0 = newest), empty when there is none.
    std::string Entry(std::uint8_t list, std::size_t index) const;
    void Clear();

    std::size_t Size() const { return size_; }
    std::size_t Used() const { return bytes_.size(); }  // start marker + entries

    std::string Image() const;  // count + block
    THistoryStatus Load(std::string_view image);

private:
    template <class Visit>
    void ForEach(Visit visit) const;
    std::size_t size_;
    std::string bytes_;  // the start marker, then the entries newest first
};

// The framework's history block.
void SetHistorySize(std::size_t size);
THistoryBlock& HistoryBlock();
