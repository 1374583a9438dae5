// The marks of the Plant List: which of its names the user has marked (for Compare). A mark
// belongs to a name while that name is listed: the window drops the marks of the names that
// any change took off the list (Cut Name, Clear List), an undo of the change puts back the
// marks the list had, and the marks go with the window. The names are held as listed, so a
// mark stays with its name when other names go in before it.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TStringCollection;

namespace views {

class ListMarks {
public:
    void Toggle(const std::string& name);
    bool Has(std::string_view name) const { return marked_.find(name) != marked_.end(); }
    // Drops the marks of the names that are no longer listed.
    void KeepListed(const TStringCollection& names);
    std::size_t Count() const { return marked_.size(); }
    // The marked names in the order of the list.
    std::vector<std::string> InListOrder(const TStringCollection& names) const;

private:
    std::set<std::string, std::less<>> marked_;
};

}  // namespace views
