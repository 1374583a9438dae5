/*
 * Finds the first listed name that begins with the typed text. Keys collect in one class, whose
 * text dies after a pause. The other sorts upper-cased copies of the names, so a prefix covers one
 * contiguous range, and a tree gives the smallest list position in it.
 */
#include "views/type_ahead.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "framework/string_collection.h"
#include "platform/codepage.h"

namespace views {

void TypedPrefix::Type(char c, std::uint32_t nowMs) {
    // A key at 5000 still counts at 6000 and has lapsed at 6001. A clock that restarts at midnight
    // wraps the unsigned difference, which also counts as lapsed.
    if (Lapsed(nowMs)) text_.clear();
    text_ += c;
    lastKeyMs_ = nowMs;
}

void TypedPrefix::Backspace(std::uint32_t nowMs) {
    if (Lapsed(nowMs)) text_.clear();
    if (!text_.empty()) text_.pop_back();
    lastKeyMs_ = nowMs;
}

std::string_view TypedPrefix::Text(std::uint32_t nowMs) const {
    return Lapsed(nowMs) ? std::string_view() : std::string_view(text_);
}

void NamePrefixIndex::Build(const TStringCollection& names) {
    const std::size_t n = names.Count();
    std::vector<std::string> upper;
    upper.reserve(n);
    names.ForEach([&upper](const std::string& name) { upper.push_back(platform::UpCaseText(name)); });
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&upper](std::size_t a, std::size_t b) { return upper[a] < upper[b]; });
    upper_.resize(n);
    minTree_.assign(2 * n, std::numeric_limits<std::size_t>::max());
    for (std::size_t i = 0; i < n; ++i) {
        upper_[i] = std::move(upper[order[i]]);
        minTree_[n + i] = order[i];
    }
    // Leaves fill n to 2n - 1 and node i covers 2i and 2i + 1, so going downwards finds both
    // children ready.
    for (std::size_t i = n; i-- > 1;) minTree_[i] = std::min(minTree_[2 * i], minTree_[2 * i + 1]);
}

std::optional<std::size_t> NamePrefixIndex::First(std::string_view prefix) const {
    const std::string key = platform::UpCaseText(prefix);
    const auto from = std::lower_bound(upper_.begin(), upper_.end(), key);
    const auto to = std::partition_point(from, upper_.end(),
                                         [&key](const std::string& name) { return name.starts_with(key); });
    if (from == to) return std::nullopt;
    return SmallestPosition(static_cast<std::size_t>(from - upper_.begin()),
                            static_cast<std::size_t>(to - upper_.begin()));
}

// With four names, [1, 3) becomes nodes 5 to 7: node 5 is taken as an odd left end, node 6 below
// the odd right end, and the ends then meet.
std::size_t NamePrefixIndex::SmallestPosition(std::size_t from, std::size_t to) const {
    std::size_t smallest = std::numeric_limits<std::size_t>::max();
    for (from += upper_.size(), to += upper_.size(); from < to; from /= 2, to /= 2) {
        if (from % 2 == 1) smallest = std::min(smallest, minTree_[from++]);
        if (to % 2 == 1) smallest = std::min(smallest, minTree_[--to]);
    }
    return smallest;
}

}  // namespace views
