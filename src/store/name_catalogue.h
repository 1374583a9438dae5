// The names a plant is found by as the user types: for every visible record of a table its
// plant name, common name, family and ID code (fields 1 to 4) without trailing blanks, each
// character folded (platform::FoldForFinding: upper case, accents dropped). The plant name
// and ID code of every record lie in one block of text; common names and families repeat
// from plant to plant, so each distinct one is held once and searched once, and a record
// holds its numbers (about 51 MB for 10^6 generated records).
//   ReadNameCatalogue  reads it from the table file through a descriptor of its own, never
//                      through the table layer, so that it can run on a thread of its own
//                      while the program goes on with the open table. A stop request ends
//                      it early with Stopped. A file that is not a table of at least four
//                      character fields gives NotATable; a failed read its DOS code; names
//                      beyond what the catalogue can hold TooLarge.
//   Find               the records one of whose four fields contains the folded text, one
//                      match a record (its best field), best first: a field that begins with
//                      the text before one that contains it further on, then plant name
//                      before common name, family and ID code, then by the folded plant name,
//                      then by record number. Gives at most `limit` matches and the number of
//                      all of them; runs on up to `threads` threads and may be called from
//                      any thread while nothing changes the catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file.h"

namespace store {

struct NameMatch {
    std::uint32_t record;  // its record number in the table
    int field;  // 1..4, the field that matched
    bool prefix;  // the field begins with the text
};

struct NameMatches {
    std::vector<NameMatch> best;  // in rank order, at most the limit
    std::size_t count = 0;  // all matching records
};

// The folded form of a text (the same fold the catalogue holds).
std::string FoldText(std::string_view text);

class NameCatalogue {
public:
    static constexpr int kFields = 4;

    // Adds a record's four field texts as stored (trailing blanks are dropped); false, and
    // nothing added, once the names fill the most the catalogue can hold (4 GB).
    bool Add(std::uint32_t record, const std::string_view (&fields)[kFields]);
    std::size_t Count() const { return records_.size(); }
    std::size_t Bytes() const;  // the memory held
    // Room for `records` records of the average size of those held, and a tenth more.
    void ReserveLike(std::size_t records);
    void Shrink();  // gives back the room beyond what is held, and what only adding needs

    NameMatches Find(std::string_view foldedText, std::size_t limit, unsigned threads) const;

private:
    // Distinct folded texts, each once, numbered in the order they came.
    class Values {
    public:
        std::uint32_t Add(std::string_view folded);  // the number of the text, new or not
        std::size_t Count() const { return starts_.size() - 1; }
        bool Fits(std::string_view folded) const;  // room for it as a new text
        std::string_view Text(std::uint32_t n) const {
            return {text_.data() + starts_[n], starts_[n + 1] - starts_[n]};
        }
        std::size_t Bytes() const;
        void Shrink();

    private:
        void Grow();
        std::string text_;
        std::vector<std::uint32_t> starts_{0};
        std::vector<std::uint32_t> slots_;  // hash slots while adding: number + 1, 0 for free
    };
    // How a field matches: not, containing the text, beginning with it.
    enum Match : std::uint8_t { kNone, kContains, kBegins };
    struct Hit {
        std::uint32_t index;  // the entry
        std::uint8_t field;
        bool prefix;
    };
    std::string_view Name(std::size_t i) const;
    bool Before(const Hit& a, const Hit& b) const;
    // The best `limit` hits of entries [first, last), unordered; *count gets all of them.
    std::vector<Hit> FindIn(std::size_t first, std::size_t last, std::string_view text,
                            const std::vector<Match>& commons, const std::vector<Match>& families, std::size_t limit,
                            std::size_t* count) const;

    // Entry i: own_[starts_[i], starts_[i+1]) holds a zero byte, the plant name, a zero byte
    // and the ID code; commonOf_[i] and familyOf_[i] number its common name and family.
    std::string own_;
    std::vector<std::uint32_t> starts_{0};
    std::vector<std::uint32_t> records_;
    std::vector<std::uint64_t> nameKeys_;  // the name's first 8 bytes, big-endian, for ordering
    std::vector<std::uint32_t> commonOf_;
    std::vector<std::uint32_t> familyOf_;
    Values commons_;
    Values families_;
};

enum class CatalogueEnd { Complete, Stopped, NotATable, ReadFailed, TooLarge };

// file: the table, opened for reading (the caller's descriptor, moved in).
CatalogueEnd ReadNameCatalogue(platform::File file, const std::stop_token& stop, NameCatalogue* catalogue,
                               platform::DosCode* code);

}  // namespace store
