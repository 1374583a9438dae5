// TStatusLine: the bottom row. It holds status definitions, each for a range of help
// contexts, searched in order for the first whose range holds the application's
// current help context. A definition's items with a text are shown ("~F1~ Help", the
// part between tildes highlighted); items without a text are hidden keys. An item's
// key, pressed anywhere, becomes its command while the command is enabled; a click on
// a shown item gives its command. After the items, "│ " and the text of the virtual
// Hint for the current context are shown. While a modal dialog runs, an item of cmQuit
// is not shown: Alt-X does nothing there. Update (called when the application is idle)
// redraws the line when the context or the modal dialog changed.
#pragma once

#include <string>
#include <vector>

#include "framework/view.h"

struct TStatusItem {
    std::string text;  // empty for a hidden key
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;  // 0 for a label without a command
};

struct TStatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

    virtual std::string Hint(std::uint16_t helpCtx);
    void Update();
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return palettes::kMenu; }
    const TStatusDef* CurrentDef() const;

private:
    const TStatusItem* ItemAt(TPoint global) const;
    bool Shown(const TStatusItem& item) const;
    std::vector<TStatusDef> defs_;
    std::uint16_t ctx_ = 0xFFFF;
    bool inModalDialog_ = false;
    const TStatusItem* pressed_ = nullptr;
};
