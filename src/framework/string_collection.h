// TStringCollection: texts kept sorted by byte comparison, duplicates refused. At(i)
// gives the i-th text in O(log n); Insert, Search and AtRemove cost O(log n) plus moving
// at most a few hundred strings, so a million names arriving in any order never cost
// the quadratic moves of one sorted array.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TStringCollection {
public:
    TStringCollection();
    ~TStringCollection();
    TStringCollection(TStringCollection&&) noexcept;
    TStringCollection& operator=(TStringCollection&&) noexcept;

    // False (nothing changes) when an equal text is already there.
    bool Insert(std::string_view text);
    std::size_t Count() const;
    const std::string& At(std::size_t index) const;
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
