#include "store/index/index_spec.h"

#include "platform/blanks.h"
#include "platform/codepage.h"
#include "platform/paths.h"

namespace store::index {

namespace {

// Removes every occurrence of option (upper case, with its leading blank) from text,
// comparing against the upper-cased copy; returns whether there was one.
bool TakeOption(std::string& text, std::string& upper, std::string_view option) {
    bool found = false;
    for (std::size_t at = upper.find(option); at != std::string::npos; at = upper.find(option, at)) {
        text.erase(at, option.size());
        upper.erase(at, option.size());
        found = true;
    }
    return found;
}

}  // namespace

IndexSpec ParseIndexSpec(std::string_view spec) {
    std::string text(platform::TrimBlanksRight(spec));
    std::string upper = platform::UpCaseText(text);
    IndexSpec result;
    result.cache = !TakeOption(text, upper, " NOCACHE");
    result.keys.soundex = TakeOption(text, upper, " SOUNDEX");
    result.keys.descending = TakeOption(text, upper, " DESCENDING");
    result.name = platform::TrimBlanksRight(text);
    return result;
}

std::string IndexFilePath(std::string_view name) {
    std::string path = platform::ExpandPath(name);
    if (platform::SplitPath(path).ext.empty()) path += ".IND";
    return path;
}

}  // namespace store::index
