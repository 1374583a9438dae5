#include "views/list_marks.h"

#include "framework/string_collection.h"

namespace views {

void ListMarks::Toggle(const std::string& name) {
    if (!marked_.erase(name)) marked_.insert(name);
}

void ListMarks::KeepListed(const TStringCollection& names) {
    std::size_t at = 0;
    std::erase_if(marked_, [&](const std::string& name) { return !names.Search(name, &at); });
}

std::vector<std::string> ListMarks::InListOrder(const TStringCollection& names) const {
    // The list's order is the names' byte order, which the set keeps too.
    std::vector<std::string> inOrder;
    for (const std::string& name : marked_) {
        std::size_t at = 0;
        if (names.Search(name, &at)) inOrder.push_back(name);
    }
    return inOrder;
}

}  // namespace views
