// The names of a table gathered for Show All Names, kept small and sorted fast. The names
// go into 256 buckets by their first byte; a bucket keeps each name once without its
// trailing blanks in one buffer, and per name its first 24 bytes (blank-padded, as stored)
// as three big-endian numbers beside its place in the buffer. Names sort as their stored
// bytes at full width do (a shorter name as if padded with blanks), duplicates kept: the
// buckets on threads side by side, each by a byte-wise radix sort of those numbers and,
// among names that agree on them, by the next 24 bytes loaded into the numbers in their
// place. Each thread that reads the names keeps a part of its own, split by first byte;
// a bucket joins its pieces, one a part, only when it is sorted. A sorted bucket lays its
// buffer out in the sorted order, so the names are then read from start to end of each
// buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace search {

class NameBlock {
    struct Bucket;

public:
    // The names one thread gathers before they join the whole, by first byte.
    class Part {
    public:
        Part();
        ~Part();
        Part(Part&&) noexcept;
        Part& operator=(Part&&) noexcept;
        void Add(std::string_view stored);  // a name field as stored; its trailing blanks are dropped

    private:
        friend class NameBlock;
        std::unique_ptr<std::array<Bucket, 256>> buckets_;
        std::size_t count_ = 0;
    };

    void Append(Part part);  // every name of part, after these
    std::size_t Count() const { return count_; }
    // Sorts the names and hands them to give, using the block up: in sorted order without
    // their trailing blanks, in runs of at most `most` (a run ends with its first byte's
    // names), until give returns false. give runs on the calling thread while the later
    // names are still being sorted on others; a run's views hold until give returns, then
    // the names of a first byte that are all given are freed, so that they are not held
    // twice while the caller keeps copies.
    void SortAndGive(std::size_t most, const std::function<bool(std::span<const std::string_view> run)>& give);

private:
    static constexpr std::size_t kHeadWords = 3;
    static constexpr std::size_t kHeadBytes = 8 * kHeadWords;
    static constexpr unsigned kLengthBits = 8;
    static constexpr std::uint64_t kLengthMask = (1u << kLengthBits) - 1;
    struct Entry {
        std::array<std::uint64_t, kHeadWords> head;  // big-endian, compared as numbers
        std::uint64_t place;  // offset in the bucket's buffer << kLengthBits | length
    };
    // The names of one first byte; as they come, in pieces, which Join puts together.
    struct Bucket {
        std::vector<Entry> entries;
        std::string text;
        std::vector<Bucket> pieces;

        std::size_t Size() const {
            std::size_t size = entries.size();
            for (const Bucket& piece : pieces) size += piece.entries.size();
            return size;
        }
        void Join();
        void Add(std::string_view stored);
        std::string_view Text(const Entry& e) const;
        void LoadHead(Entry* e, std::size_t from) const;  // kHeadBytes from `from` on, blank-padded
        void SortFrom(std::span<Entry> entries, std::size_t from, std::size_t threads = 1);
        void LayOutInOrder();
    };

    std::size_t count_ = 0;
    std::array<Bucket, 256> buckets_;
};

}  // namespace search
