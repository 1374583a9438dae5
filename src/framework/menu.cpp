/*
 * Draws the menu bar and its drop-down boxes and runs them as a modal loop. HandleEvent records
 * how the menu was entered in start_, selected_ and startMouse_ and calls the owner's ExecView;
 * Execute hands those values to Run. Run passes keys and mouse events to the handlers, which move
 * the highlight and open or close boxes until a command is chosen or the menu is left. The
 * application view owns the open boxes, while boxes_ keeps plain pointers to them, outermost
 * first, so they must be closed through CloseBoxesFrom.
 */
#include "framework/menu.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "framework/keys.h"
#include "framework/program.h"

namespace {

// Colour indices of the menu palette.
constexpr std::uint8_t kNormal = 1, kDisabled = 2, kShortcut = 3, kSelected = 4, kSelDisabled = 5,
                       kSelShortcut = 6;

void ForEachItem(TMenu& menu, const auto& fn) {
    for (TMenuItem& item : menu.items) {
        fn(item);
        if (item.subMenu) ForEachItem(*item.subMenu, fn);
    }
}

// The walk does not stop at a match, so the !found test keeps the first one in menu order. Key 0
// is refused because items without a shortcut carry keyCode 0.
const TMenuItem* FindShortcut(TMenu& menu, std::uint16_t key) {
    const TMenuItem* found = nullptr;
    ForEachItem(menu, [&](TMenuItem& item) {
        if (!found && key != 0 && item.keyCode == key && !item.subMenu && ItemEnabled(item)) found = &item;
    });
    return found;
}

int FindHot(const TMenu& menu, char c) {
    // The cast to unsigned char keeps toupper defined for characters above 127.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        if (c != 0 && HotKey(menu.items[i].name) == c) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

bool ItemEnabled(const TMenuItem& item) {
    if (item.IsSeparator()) return false;
    // Submenus and items with command 0 have no entry in the command set, so their own flag
    // decides. For other items the flag is not read here; the TMenuBar constructor has turned it
    // into a disabled command.
    if (item.subMenu || item.command == 0) return !item.disabled;
    return TView::CommandEnabled(item.command);
}

// The 4 added at the end is a frame column and a blank on each side. A label 12 wide with a
// two-character param needs 12 + 2 + 2 = 16, so the box is 20 wide.
int MenuBoxWidth(const TMenu& menu) {
    int inner = 10;
    for (const TMenuItem& item : menu.items) {
        int w = CStrLen(item.name);
        if (!item.param.empty()) w += 2 + static_cast<int>(item.param.size());
        if (item.subMenu) w += 3;
        inner = std::max(inner, w);
    }
    return inner + 4;
}

// ---------------------------------------------------------------- TMenuBox

TMenuBox::TMenuBox(TPoint at, TMenu& m)
    : TView(TRect(at, TPoint{at.x + MenuBoxWidth(m), at.y + static_cast<int>(m.items.size()) + 2})), menu(m) {
    state |= sfShadow;
}

void TMenuBox::Draw() {
    const std::uint8_t normal = GetColor(kNormal);
    TDrawBuffer b(size.x);
    b.MoveChar(0, 0xC4, normal, size.x);
    b[0] = TCell{0xDA, normal};
    b[size.x - 1] = TCell{0xBF, normal};
    WriteLine(0, 0, size.x, 1, b);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const TMenuItem& item = menu.items[i];
        const int y = static_cast<int>(i) + 1;
        if (item.IsSeparator()) {
            b.MoveChar(0, 0xC4, normal, size.x);
            b[0] = TCell{0xC3, normal};
            b[size.x - 1] = TCell{0xB4, normal};
        } else {
            const bool sel = static_cast<int>(i) == current;
            const bool on = ItemEnabled(item);
            const std::uint8_t text = GetColor(sel ? (on ? kSelected : kSelDisabled) : (on ? kNormal : kDisabled));
            // A disabled item gets its hot letter in the plain text colour, so the letter does not
            // stand out.
            const std::uint8_t hot = on ? GetColor(sel ? kSelShortcut : kShortcut) : text;
            b.MoveChar(0, ' ', text, size.x);
            b[0] = TCell{0xB3, normal};
            b[size.x - 1] = TCell{0xB3, normal};
            b.MoveCStr(2, item.name, text, hot);
            const std::string right = item.subMenu ? std::string("\x10") : item.param;
            // Right-aligned with one blank before the frame: in a box 20 wide, "F3" starts at 20 -
            // 2 - 2 = 16 and column 18 stays empty.
            b.MoveStr(size.x - 2 - static_cast<int>(right.size()), right, text);
        }
        WriteLine(0, y, size.x, 1, b);
    }
    b.MoveChar(0, 0xC4, normal, size.x);
    b[0] = TCell{0xC0, normal};
    b[size.x - 1] = TCell{0xD9, normal};
    WriteLine(0, size.y - 1, size.x, 1, b);
}

// Frame cells give -1. Row 3 gives item 2, which may be a separator, so the caller has to check
// for that.
int TMenuBox::ItemAt(TPoint global) const {
    const TPoint p = MakeLocal(global);
    if (p.x < 1 || p.x >= size.x - 1 || p.y < 1 || p.y >= size.y - 1) return -1;
    return p.y - 1;
}

void TMenuBox::Step(int dir) {
    const int n = static_cast<int>(menu.items.size());
    int i = current;
    for (int tries = 0; tries < n; ++tries) {
        // Without a highlight the search starts at the first or last item. Adding n keeps the
        // remainder from going negative: with 5 items, up from 0 gives (0 - 1 + 5) % 5 = 4. The
        // loop ends after n tries, so a menu with nothing but separators leaves current as it was.
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator()) {
            current = i;
            DrawView();
            return;
        }
    }
}

// ---------------------------------------------------------------- TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu) : TView(bounds), menu_(std::move(menu)) {
    // The other methods dereference menu_ without a test, so a null menu becomes an empty one.
    if (!menu_) menu_ = std::make_unique<TMenu>();
    growMode = gfGrowHiX;
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    // The flag is turned into command state once, here. Other items with the same command are then
    // disabled too.
    ForEachItem(*menu_, [](TMenuItem& item) {
        if (item.disabled && item.command != 0 && !item.subMenu) DisableCommand(item.command);
    });
}

// The boxes hold references into menu_ and are not owned by the bar, so they must go before menu_
// is destroyed.
TMenuBar::~TMenuBar() { CloseBoxesFrom(0); }

// Each item takes its label plus a blank on both sides. With labels 4 and 6 wide, the first three
// items start at 1, 7 and 15. Draw, BarItemAt and OpenTop all rely on this layout.
int TMenuBar::ItemX(int i) const {
    int x = 1;
    for (int j = 0; j < i && j < static_cast<int>(menu_->items.size()); ++j) {
        x += CStrLen(menu_->items[static_cast<std::size_t>(j)].name) + 2;
    }
    return x;
}

void TMenuBar::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', GetColor(kNormal), size.x);
    for (std::size_t i = 0; i < menu_->items.size(); ++i) {
        const TMenuItem& item = menu_->items[i];
        const bool sel = static_cast<int>(i) == selected_;
        const bool on = ItemEnabled(item);
        const std::uint8_t text = GetColor(sel ? (on ? kSelected : kSelDisabled) : (on ? kNormal : kDisabled));
        const std::uint8_t hot = on ? GetColor(sel ? kSelShortcut : kShortcut) : text;
        const int x = ItemX(static_cast<int>(i));
        b.MoveChar(x, ' ', text, CStrLen(item.name) + 2);
        b.MoveCStr(x + 1, item.name, text, hot);
    }
    WriteLine(0, 0, size.x, 1, b);
}

int TMenuBar::BarItemAt(TPoint global) const {
    const TPoint p = MakeLocal(global);
    if (p.y != 0) return -1;
    for (std::size_t i = 0; i < menu_->items.size(); ++i) {
        const int x = ItemX(static_cast<int>(i));
        if (p.x >= x && p.x < x + CStrLen(menu_->items[i].name) + 2) return static_cast<int>(i);
    }
    return -1;
}

const TMenuItem* TMenuBar::CurrentItem() const {
    // The innermost box with a highlight wins; the bar's own item counts only when no box has one.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        if ((*it)->current >= 0) return &(*it)->menu.items[static_cast<std::size_t>((*it)->current)];
    }
    if (selected_ >= 0 && selected_ < static_cast<int>(menu_->items.size())) {
        return &menu_->items[static_cast<std::size_t>(selected_)];
    }
    return nullptr;
}

std::uint16_t TMenuBar::GetHelpCtx() const {
    if (const TMenuItem* item = CurrentItem()) return item->helpCtx;
    return TView::GetHelpCtx();
}

// depth is the index the new box will have in boxes_, so boxes at that depth and deeper are closed
// first.
void TMenuBar::OpenBox(int depth, TMenu& menu, TPoint at) {
    CloseBoxesFrom(static_cast<std::size_t>(depth));
    TProgram* app = TProgram::application;
    if (!app) return;
    auto box = std::make_unique<TMenuBox>(at, menu);
    const TPoint s = box->size;
    TPoint p = at;
    // Shifts the box left or up until it fits: at x 70, a box 20 wide on an 80-column screen moves
    // to 60. The max comes last, so a box too large for the screen still starts at column 0 and
    // below row 0.
    p.x = std::max(0, std::min(p.x, app->size.x - s.x));
    p.y = std::max(1, std::min(p.y, app->size.y - s.y));
    box->origin = p;
    box->Step(1);
    boxes_.push_back(app->Insert(std::move(box)));
}

void TMenuBar::CloseBoxesFrom(std::size_t depth) {
    while (boxes_.size() > depth) {
        TMenuBox* box = boxes_.back();
        // The pointer leaves boxes_ before the box is destroyed, so the list never holds a dead
        // one.
        boxes_.pop_back();
        if (box->owner) box->owner->Remove(box);  // the returned owner destroys it here
    }
    DrawView();
}

void TMenuBar::OpenTop() {
    CloseBoxesFrom(0);
    TMenuItem& item = menu_->items[static_cast<std::size_t>(selected_)];
    // One column left of the item puts the box's labels, drawn at its column 2, right under the
    // bar label, drawn at ItemX + 1.
    if (item.subMenu) OpenBox(0, *item.subMenu, MakeGlobal(TPoint{ItemX(selected_) - 1, 1}));
    DrawView();
}

void TMenuBar::Choose(RunState& run, std::size_t depth, int i) {
    if (i < 0) return;
    TMenuItem& item = boxes_[depth]->menu.items[static_cast<std::size_t>(i)];
    if (!ItemEnabled(item)) return;
    if (item.subMenu) {
        const TMenuBox* box = boxes_[depth];
        // The child box starts one row below the chosen item. For a box at (5, 1), item 2 is shown
        // on row 4 and its submenu opens at (8, 5).
        OpenBox(static_cast<int>(depth) + 1, *item.subMenu, TPoint{box->origin.x + 3, box->origin.y + i + 2});
    } else {
        run.End(item.command);
    }
}

void TMenuBar::ChooseBarItem(RunState& run, int i) {
    selected_ = i;
    TMenuItem& item = menu_->items[static_cast<std::size_t>(i)];
    if (item.subMenu) {
        OpenTop();
    } else if (ItemEnabled(item)) {
        run.End(item.command);
    }
}

std::uint16_t TMenuBar::Run(Start how, int index, TEvent* mouse) {
    // An empty menu must return here, since clamp below would get an upper bound of -1, under its
    // lower bound.
    if (menu_->items.empty()) return 0;
    selected_ = std::clamp(index, 0, static_cast<int>(menu_->items.size()) - 1);
    closing_ = false;
    RunState run{how};
    if (how == Start::OpenBox) OpenTop();
    DrawView();

    std::optional<TEvent> first;
    // The click that started the menu is replayed as the first event, so MouseOnBar opens the box
    // under it.
    if (how == Start::Mouse && mouse) first = *mouse;
    while (!run.done) {
        TEvent e;
        if (first) {
            e = *first;
            first.reset();
        } else {
            GetEvent(e);
        }
        // Close may be called while GetEvent waits. It sets selected_ to -1, which the handlers
        // would use as an index, so this test has to come before them.
        if (closing_ || (TProgram::application && TProgram::application->Quitting())) break;
        if (e.what == evKeyDown) {
            HandleMenuKey(run, e);
            DrawView();
        } else if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            HandleMenuMouse(run, e);
        }
    }
    CloseBoxesFrom(0);
    selected_ = -1;
    DrawView();
    return run.command;
}

void TMenuBar::HandleMenuKey(RunState& run, const TEvent& e) {
    TMenuBox* box = boxes_.empty() ? nullptr : boxes_.back();
    const std::size_t depth = boxes_.empty() ? 0 : boxes_.size() - 1;
    switch (e.keyCode) {
        case kbLeft: StepSideways(run, -1); break;
        case kbRight: StepSideways(run, 1); break;
        case kbDown:
            if (box) box->Step(1); else OpenTop();
            break;
        case kbUp:
            if (box) box->Step(-1);
            break;
        case kbEnter:
            if (box) Choose(run, depth, box->current); else ChooseBarItem(run, selected_);
            break;
        case kbEsc:
            // A nested box is closed alone. With no box open, Esc ends the run however it began.
            if (box && (depth > 0 || run.how != Start::OpenBox)) {
                CloseBoxesFrom(depth);
            } else {
                run.done = true;
            }
            break;
        default: HandleMenuLetter(run, e); break;
    }
}

void TMenuBar::StepSideways(RunState& run, int dir) {
    TMenuBox* box = boxes_.empty() ? nullptr : boxes_.back();
    if (dir < 0 && boxes_.size() > 1) {
        CloseBoxesFrom(boxes_.size() - 1);
    } else if (dir > 0 && box && box->current >= 0 &&
               box->menu.items[static_cast<std::size_t>(box->current)].subMenu) {
        Choose(run, boxes_.size() - 1, box->current);
    } else {
        // Remembered now, because CloseBoxesFrom destroys the box that the pointer refers to.
        const bool wasOpen = box != nullptr;
        const int n = static_cast<int>(menu_->items.size());
        selected_ = (selected_ + dir + n) % n;
        CloseBoxesFrom(0);
        if (wasOpen) OpenTop();
    }
}

void TMenuBar::HandleMenuLetter(RunState& run, const TEvent& e) {
    // Shortcuts are looked up in the whole menu, and before hot letters, even while a box is open.
    if (const TMenuItem* item = FindShortcut(*menu_, e.keyCode)) {
        run.End(item->command);
    } else if (const char alt = CharOfAltCode(e.keyCode); alt != 0) {
        if (const int i = FindHot(*menu_, alt); i >= 0) ChooseBarItem(run, i);
    } else if (const char c = static_cast<char>(e.CharCode()); c > ' ') {
        if (!boxes_.empty()) {
            TMenuBox* box = boxes_.back();
            if (const int i = FindHot(box->menu, c); i >= 0) {
                // The highlight moves first, so it stays on the item when Choose opens a submenu
                // or refuses a disabled item.
                box->current = i;
                Choose(run, boxes_.size() - 1, i);
            }
        } else if (const int i = FindHot(*menu_, c); i >= 0) {
            ChooseBarItem(run, i);
        }
    }
}

void TMenuBar::HandleMenuMouse(RunState& run, const TEvent& e) {
    // Movement without a button held is ignored; only dragging changes the highlight.
    if (e.what == evMouseMove && e.mouse.buttons == 0) return;
    if (const int depth = BoxAt(e.mouse.where); depth >= 0) {
        MouseOnBox(run, static_cast<std::size_t>(depth), e);
    } else if (const int i = BarItemAt(e.mouse.where); i >= 0) {
        MouseOnBar(run, i, e);
    } else if (e.what != evMouseMove) {
        run.done = true;  // a click or release outside the menus leaves them
    }
}

int TMenuBar::BoxAt(TPoint global) const {
    // Submenu boxes overlap their parent, so the innermost one is asked first.
    for (int d = static_cast<int>(boxes_.size()) - 1; d >= 0; --d) {
        if (boxes_[static_cast<std::size_t>(d)]->MouseInView(global)) return d;
    }
    return -1;
}

void TMenuBar::MouseOnBox(RunState& run, std::size_t depth, const TEvent& e) {
    TMenuBox* box = boxes_[depth];
    const int i = box->ItemAt(e.mouse.where);
    if (i >= 0 && !box->menu.items[static_cast<std::size_t>(i)].IsSeparator()) {
        box->current = i;
        CloseBoxesFrom(depth + 1);
        // A submenu opens on press or drag, while a command waits for the release. Separators and
        // the frame change nothing.
        if (e.what == evMouseUp || box->menu.items[static_cast<std::size_t>(i)].subMenu) Choose(run, depth, i);
    }
    DrawView();
}

void TMenuBar::MouseOnBar(RunState& run, int i, const TEvent& e) {
    // Dragging along the item whose box is already open does not rebuild it. Releasing on an item
    // with a submenu does nothing, so a simple click leaves the box open.
    if (e.what != evMouseUp && (i != selected_ || boxes_.empty())) {
        selected_ = i;
        OpenTop();
    } else if (e.what == evMouseUp && !menu_->items[static_cast<std::size_t>(i)].subMenu) {
        ChooseBarItem(run, i);
    }
}

void TMenuBar::Close() {
    // The boxes vanish at once, but the loop ends only when its GetEvent returns. Run resets this
    // flag at its start.
    closing_ = true;
    selected_ = -1;
    CloseBoxesFrom(0);
}

std::uint16_t TMenuBar::Execute() { return Run(start_, selected_, &startMouse_); }

void TMenuBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto run = [&](Start how, int index) {
        start_ = how;
        selected_ = index;
        // The event must be copied before ClearEvent wipes it.
        if (how == Start::Mouse) startMouse_ = event;
        ClearEvent(event);
        const std::uint16_t cmd = owner ? owner->ExecView(*this) : 0;
        // Posted only after ExecView has returned, so the command is handled with the menu closed.
        if (cmd != 0) PutEvent(TEvent::Command(cmd));
    };
    switch (event.what) {
        case evMouseDown:
            if (MouseInView(event.mouse.where)) {
                const int i = BarItemAt(event.mouse.where);
                // A click on an empty part of the bar passes 0, but its replay hits no item and
                // ends the run.
                run(Start::Mouse, i < 0 ? 0 : i);
            }
            break;
        case evKeyDown:
            // Here a bar hot letter comes before a shortcut, the reverse of HandleMenuLetter.
            if (const char alt = CharOfAltCode(event.keyCode); alt != 0) {
                if (const int i = FindHot(*menu_, alt); i >= 0) {
                    run(Start::OpenBox, i);
                    break;
                }
            }
            if (const TMenuItem* item = FindShortcut(*menu_, event.keyCode)) {
                // The key event is rewritten in place instead of being queued, so the caller gets
                // a command event back.
                event = TEvent::Command(item->command);
            }
            break;
        case evCommand:
            if (event.command == cmMenu) run(Start::Keyboard, 0);
            break;
        case evBroadcast:
            // Item colours depend on which commands are enabled.
            if (event.command == cmCommandSetChanged) DrawView();
            break;
        default:
            break;
    }
}
