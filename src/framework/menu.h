// Menu data and the menu views. A TMenu is a list of items; an item is a command
// (label with a ~hot~ letter, command, shortcut key and its text, help context,
// disabled flag), a separator, or a submenu. TMenuBar shows the top level on one row;
// F10 (cmMenu), Alt+hot letter or a click open it, and it runs modally until an item is
// chosen or it is left; the chosen command is then put back as the next event.
// Shortcut keys of enabled items fire their command at any time. While a menu is open
// its help context is that of the highlighted item. Esc closes the innermost box; from
// a top-level box it goes back to the bar when the bar was entered with F10 or a click,
// and leaves the menu when the box was opened with its Alt letter. Close ends an open
// menu from outside (the program does so when a modal view starts over it).
// TMenuBox is one open drop-down box.
// Items follow the command set: an item whose command is disabled is shown and
// treated as disabled. An item stored disabled disables its command when the bar is
// built (the window commands, for example, until a window enables them).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/view.h"

struct TMenu;

struct TMenuItem {
    std::string name;   // empty for a separator
    std::uint16_t command = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t helpCtx = hcNoContext;
    std::string param;  // the shortcut text shown at the right
    bool disabled = false;
    std::unique_ptr<TMenu> subMenu;

    bool IsSeparator() const { return name.empty(); }
};

struct TMenu {
    std::vector<TMenuItem> items;
};

class TMenuBox;

class TMenuBar : public TView {
public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
    ~TMenuBar() override;

    TMenu& Menu() { return *menu_; }
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    std::uint16_t Execute() override;
    std::uint16_t GetHelpCtx() const override;
    TPalette GetPalette() const override { return palettes::kMenu; }
    // Closes the boxes; the menu's loop then returns without a command.
    void Close();
    // The x position of top-level item i on the bar.
    int ItemX(int i) const;

private:
    enum class Start { Keyboard, OpenBox, Mouse };
    // One run of the modal menu loop: how it was entered, and how it ended.
    struct RunState {
        Start how;
        std::uint16_t command = 0;
        bool done = false;
        void End(std::uint16_t chosen) {
            command = chosen;
            done = true;
        }
    };
    // The modal loop: hands keys and mouse events to the handlers below until an item is
    // chosen (its command is returned) or the menu is left (0).
    std::uint16_t Run(Start how, int index, TEvent* mouse);
    // Keys: arrows move, Enter chooses, Esc closes a box or leaves; other keys go to HandleMenuLetter.
    void HandleMenuKey(RunState& run, const TEvent& e);
    // Left/Right: out of a submenu, into the highlighted item's submenu, or to the next bar item.
    void StepSideways(RunState& run, int dir);
    // A shortcut key ends the run with its command; Alt+letter chooses from the bar; a plain
    // letter chooses from the innermost box, or from the bar while no box is open.
    void HandleMenuLetter(RunState& run, const TEvent& e);
    // The mouse: on a box, on the bar, or a click or release elsewhere that leaves the menu.
    void HandleMenuMouse(RunState& run, const TEvent& e);
    // Pressing or dragging on a box highlights the item (and opens its submenu); releasing chooses it.
    void MouseOnBox(RunState& run, std::size_t depth, const TEvent& e);
    // Pressing or dragging on the bar opens that item's box; releasing on an item without one chooses it.
    void MouseOnBar(RunState& run, int i, const TEvent& e);
    // Opens the box of the selected bar item (none for an item without a submenu).
    void OpenTop();
    // Item i of the box at depth: opens its submenu, or ends the run with its command.
    void Choose(RunState& run, std::size_t depth, int i);
    // Selects bar item i and opens its box, or ends the run with its command.
    void ChooseBarItem(RunState& run, int i);
    int BarItemAt(TPoint global) const;
    int BoxAt(TPoint global) const;  // the innermost open box under the mouse, or -1
    void OpenBox(int depth, TMenu& menu, TPoint at);
    void CloseBoxesFrom(std::size_t depth);
    const TMenuItem* CurrentItem() const;

    std::unique_ptr<TMenu> menu_;
    int selected_ = -1;  // highlighted top-level item, -1 while closed
    std::vector<TMenuBox*> boxes_;
    Start start_ = Start::Keyboard;
    TEvent startMouse_;
    bool closing_ = false;
};

class TMenuBox : public TView {
public:
    TMenuBox(TPoint at, TMenu& menu);
    void Draw() override;
    TPalette GetPalette() const override { return palettes::kMenu; }
    TMenu& menu;
    int current = -1;
    int ItemAt(TPoint global) const;  // index of the item row under the mouse, or -1
    // Moves the highlight to the next (dir 1) or previous (dir -1) non-separator item.
    void Step(int dir);
};

// Width of a menu box for menu (frame included).
int MenuBoxWidth(const TMenu& menu);
bool ItemEnabled(const TMenuItem& item);
