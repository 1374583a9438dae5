// The Record Display window: a scrolling log of record blocks (4984 characters kept; the
// oldest lines go first). On the broadcast cmShowRecord (info: a std::string*, a plant
// name) it finds the first index key that begins with the upper-cased name and appends
// that record's block; a name that is not found shows nothing. The window can be moved,
// resized and zoomed but not closed; zoomed to 80 columns its interior is exactly one
// block wide. It lives while a data file is open; its labels come from the kind list.
// SendShowRecord sends that broadcast with a name to a display view (nothing when it is null).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "framework/string_list.h"
#include "framework/terminal.h"
#include "framework/window.h"
#include "views/record_block.h"

namespace views {

inline constexpr std::size_t kRecordLogSize = 4984;

class TRecordDisplayWindow : public TWindow {
public:
    TRecordDisplayWindow(std::string_view fileName, store::DataKind kind, const TStringList& kindList);
    void HandleEvent(TEvent& event) override;

    TTerminal* Terminal;

private:
    void ShowRecord(const std::string& name);
    DisplayLabels labels_;
    TTerminalDevice device_;
    std::ostream output_;
};

void SendShowRecord(TView* display, const std::string& name);

}  // namespace views
