// How an index turns keys into stored bytes.
//   Soundex:      the 4-character sound code of a text (first character kept as it is).
//   MakeKey:      SOUNDEX gives the sound code; otherwise DESCENDING complements every
//                 byte (255 - b), so that ascending stored order is descending key order.
//                 ApplyKeyOptions does the same to a key in place.
//   FindKeyFor:   the search form of a FIND text: sound code, then complement, each when
//                 its option is set, cut to the key length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store::index {

inline constexpr std::size_t kSoundexLength = 4;

struct KeyOptions {
    bool soundex = false;
    bool descending = false;
};

std::string Soundex(std::string_view text);
std::string MakeKey(const KeyOptions& options, std::string_view rawKey);
void ApplyKeyOptions(const KeyOptions& options, std::string* key);
std::string FindKeyFor(const KeyOptions& options, std::string_view text, std::size_t keyLength);

}  // namespace store::index
