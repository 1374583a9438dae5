// TCluster: a column of items ("~" texts) of which `sel` has the focus; TRadioButtons
// keep one chosen item (value is its index), TCheckBoxes a bit per item (value is the
// bit mask). Up/Down (and Left/Right) move the focus (radio buttons choose as they
// move), Space presses the focused item, the item's Alt letter (or the plain letter
// when the focused control leaves it) focuses and presses it, a click presses the item
// under the mouse. The help context is the cluster's plus the focused item's index.
// Data: one 16-bit word, the value; setting a radio cluster's value puts the focus on
// the chosen item, check boxes keep theirs.
#pragma once

#include <string>
#include <vector>

#include "framework/view.h"

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> items);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    std::uint16_t GetHelpCtx() const override;
    TPalette GetPalette() const override { return "\x10\x11\x12\x12\x1F"; }

    std::size_t DataSize() const override { return sizeof(std::uint16_t); }
    void GetData(void* record) const override;
    void SetData(const void* record) override;

    virtual bool Mark(int item) const = 0;
    virtual void Press(int item) = 0;
    virtual void MovedTo(int item) { (void)item; }
    virtual const char* Icon() const = 0;  // 5 cells: open, mark, close, unmarked mark

    std::vector<std::string> items;
    std::uint16_t value = 0;
    int sel = 0;

private:
    void FocusItem(int item);
    int ItemAt(TPoint global) const;
};

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void SetData(const void* record) override;
    bool Mark(int item) const override { return value == item; }
    void Press(int item) override { value = static_cast<std::uint16_t>(item); }
    void MovedTo(int item) override { Press(item); }
    const char* Icon() const override { return " ( ) \x07"; }
};

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    bool Mark(int item) const override { return (value >> item) & 1; }
    void Press(int item) override { value ^= static_cast<std::uint16_t>(1u << item); }
    const char* Icon() const override { return " [ ] X"; }
};
