// The controls of a plant field in a form (the record dialog, the characteristics dialog):
// its input line, its label from the kind list, and, for a field with a choice list
// (store::ChoiceListOf), the drop-down on that list beside the line. They go into the
// dialog in that order, so Tab goes from line to line.
//   Add         a line of class Line at lineBounds with its label starting at labelLeft
//   AddAligned  a choice field's line (of at most maxLen characters, a stored choice's
//               width unless given) with its label right-aligned against it: the label
//               ends in the column before the line
//   AddLabel    a field's label for another control (the notes memo, for example)
//   SetDropDowns  the drop-downs added from then on mark several choices joined by
//               markSeparator and record only what recordable accepts (framework/history.h)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/dialog.h"
#include "framework/history.h"
#include "framework/input_line.h"
#include "framework/string_list.h"
#include "store/record_schema.h"

namespace views {

class FieldControls {
public:
    // The kind list must outlive the controls' construction.
    FieldControls(TDialog& dialog, store::DataKind kind, const TStringList& kindList)
        : dialog_(dialog), kind_(kind), kindList_(kindList) {}

    template <class Line>
    TInputLine* Add(int field, TRect lineBounds, std::size_t maxLen, std::uint16_t helpCtx, int labelLeft) {
        TInputLine* line = dialog_.Insert(std::make_unique<Line>(lineBounds, maxLen));
        line->helpCtx = helpCtx;
        AddDropDown(field, lineBounds, line);
        AddLabel(field, labelLeft, lineBounds, line);
        return line;
    }
    TInputLine* AddAligned(int field, TRect lineBounds, std::uint16_t helpCtx,
                           std::size_t maxLen = store::kChoiceWidth);
    void AddLabel(int field, int left, TRect linkBounds, TView* link);
    void SetDropDowns(char markSeparator, std::function<bool(std::string_view text)> recordable) {
        markSeparator_ = markSeparator;
        recordable_ = std::move(recordable);
    }

private:
    void AddDropDown(int field, TRect lineBounds, TInputLine* line);
    std::string Label(int field) const;

    TDialog& dialog_;
    store::DataKind kind_;
    const TStringList& kindList_;
    char markSeparator_ = 0;
    std::function<bool(std::string_view text)> recordable_;
};

}  // namespace views
