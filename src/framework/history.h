// THistory: the [↓] icon beside an input line that drops down the line's history list
// (a list of the framework's history block). Down Arrow in the linked line, or a click
// on the icon, first records the line's text in the list, then opens the list under
// the line, newest entry first; Enter or a click on an entry copies it into the line
// (cut to the line's maximum length) and selects it all; Esc closes the list. When the
// linked line loses the focus its text, if not empty, is recorded.
// Two settings, set after construction, change this for one drop-down:
//   markSeparator  when not 0, Space in the list marks or unmarks the highlighted entry
//                  (a marked one shows √; an entry is not marked when the marked ones,
//                  joined, would no longer fit in the line), and Enter or a click puts the
//                  marked ones into the line in list order, joined by this character (the
//                  highlighted one when none is marked). When the line holds several
//                  texts joined by the separator, the entries among them (blanks beside
//                  a separator aside) open marked.
//   recordable     when set, a text is recorded only when it returns true for it
#pragma once

#include <functional>
#include <string_view>

#include "framework/view.h"

class TInputLine;

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x16\x17"; }

    // Records the line's text, drops the list down and copies the chosen entry.
    void Open();

    TInputLine* link;
    std::uint8_t historyId;
    char markSeparator = 0;
    std::function<bool(std::string_view text)> recordable;

private:
    void Record() const;
};
