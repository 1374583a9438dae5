/*
 * Places a field's label and drop-down icon from the bounds of its input line and hands the new
 * views to the dialog, which owns them.
 */
#include "views/field_controls.h"

#include "framework/controls.h"
#include "session/kind_lists.h"

namespace views {

TInputLine* FieldControls::AddAligned(int field, TRect lineBounds, std::uint16_t helpCtx, std::size_t maxLen) {
    // A label is one column wider than its text: for a line at x 20 and a label of 6 characters it
    // starts at 13.
    const int labelLeft = lineBounds.a.x - 1 - static_cast<int>(Label(field).size());
    return Add<TInputLine>(field, lineBounds, maxLen, helpCtx, labelLeft);
}

void FieldControls::AddLabel(int field, int left, TRect linkBounds, TView* link) {
    dialog_.Insert(
        std::make_unique<TLabel>(TRect(left, linkBounds.a.y, linkBounds.a.x, linkBounds.a.y + 1), Label(field), link));
}

void FieldControls::AddDropDown(int field, TRect lineBounds, TInputLine* line) {
    // List 0 means no choices and no icon. A form must leave three columns free after the line.
    if (const int list = store::ChoiceListOf(field); list != 0) {
        const TRect icon(lineBounds.b.x, lineBounds.a.y, lineBounds.b.x + 3, lineBounds.b.y);
        THistory* dropDown = dialog_.Insert(std::make_unique<THistory>(icon, line, static_cast<std::uint8_t>(list)));
        dropDown->markSeparator = markSeparator_;
        dropDown->recordable = recordable_;
    }
}

std::string FieldControls::Label(int field) const { return session::FieldLabel(kindList_, kind_, field); }

}  // namespace views
