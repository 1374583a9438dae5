// The text that names an index file with its options, as SET_INDEX_TO and Index_On take it:
// trailing blanks removed, upper-cased for the option search; " NOCACHE", " SOUNDEX" and
// " DESCENDING" are taken out wherever they occur. The rest, with the case the caller gave
// it (names are case-blind here), is the file name: expanded to a full path and given
// ".IND" when it has no extension.
#pragma once

#include <string>
#include <string_view>

#include "store/index/key_transform.h"

namespace store::index {

struct IndexSpec {
    std::string name;  // the file name as written, options removed, not yet expanded
    KeyOptions keys;
    bool cache = true;
};

// Trailing blanks removed and the options taken out; an empty name means none was given.
IndexSpec ParseIndexSpec(std::string_view spec);
// Full path with ".IND" added when the name has no extension.
std::string IndexFilePath(std::string_view name);

}  // namespace store::index
