// TStringCollection: texts kept sorted by byte comparison, duplicates refused. At(i)
// gives a copy of the i-th text in O(log n); Insert, Search and AtRemove cost O(log n)
// plus moving at most one block of a few hundred texts, so a million names arriving in any
// order never cost the quadratic moves of one sorted array. AppendInOrder takes a batch
// that is already in order and comes after every text there without searching for each
// place. A block keeps its texts one after another in one buffer, with 4 bytes beside
// each, so a million names take little more than their own bytes. A text is under 8 MiB.
// A copy holds the same texts and costs one copy of the blocks.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TStringCollection {
public:
    TStringCollection();
    ~TStringCollection();
    TStringCollection(const TStringCollection& other);
    TStringCollection& operator=(const TStringCollection& other);
    TStringCollection(TStringCollection&&) noexcept;
    TStringCollection& operator=(TStringCollection&&) noexcept;

    // False (nothing changes) when an equal text is already there.
    bool Insert(std::string_view text);
    // When no text is below the one before it and the first is not below the last text
    // there, appends them (equal neighbours once, as Insert would keep them) and returns
    // true; otherwise changes nothing and returns false.
    bool AppendInOrder(std::span<const std::string_view> texts);
    std::size_t Count() const;
    std::string At(std::size_t index) const;
    // Every text in order, without the O(log n) of At for each.
    void ForEach(const std::function<void(const std::string&)>& visit) const;
    // True when the text is there; index is its position, or where it would be inserted.
    bool Search(std::string_view text, std::size_t* index) const;
    void AtRemove(std::size_t index);
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
