/*
 * Shows the items for the current help context and turns their keys and clicks into commands.
 * Update caches the context and the modal state in ctx_ and inModalDialog_; drawing and hit tests
 * work from that copy, so HandleEvent refreshes it before it looks at a key or a press. A key is
 * changed into its command in place, while a click puts the command back for the next GetEvent.
 */
#include "framework/status_line.h"

#include "framework/dialog.h"
#include "framework/program.h"

namespace {
constexpr std::uint8_t kNormal = 1, kDisabled = 2, kShortcut = 3, kSelected = 4, kSelDisabled = 5,
                       kSelShortcut = 6;

bool InModalDialog() {
    return TProgram::application && dynamic_cast<const TDialog*>(TProgram::application->ModalView()) != nullptr;
}

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs) : TView(bounds), defs_(std::move(defs)) {
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    options |= ofPreProcess;
    eventMask |= evBroadcast;
}

std::string TStatusLine::Hint(std::uint16_t) { return {}; }

// The first match wins, so a narrow range must stand before a wide one such as 0 to 0xFFFF. With
// no match the line shows at most the hint and reacts to no key.
const TStatusDef* TStatusLine::CurrentDef() const {
    for (const TStatusDef& d : defs_) {
        if (ctx_ >= d.min && ctx_ <= d.max) return &d;
    }
    return nullptr;
}

bool TStatusLine::Shown(const TStatusItem& item) const {
    // An item without text takes no room, but its key still works, as the key loop does not ask
    // Shown.
    return !item.text.empty() && !(item.command == cmQuit && inModalDialog_);
}

void TStatusLine::Update() {
    const std::uint16_t ctx = TProgram::application ? TProgram::application->GetHelpCtx() : hcNoContext;
    const bool inModalDialog = InModalDialog();
    if (ctx != ctx_ || inModalDialog != inModalDialog_) {
        ctx_ = ctx;
        inModalDialog_ = inModalDialog;
        DrawView();
    }
}

void TStatusLine::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', GetColor(kNormal), size.x);
    int x = 0;
    if (const TStatusDef* def = CurrentDef()) {
        for (const TStatusItem& item : def->items) {
            if (!Shown(item)) continue;
            // One blank on each side: a text of 10 cells takes 12. ItemAt adds up the same widths
            // to find the item under the mouse, so change both together.
            const int w = CStrLen(item.text) + 2;
            if (x + w > size.x) break;
            const bool on = item.command == 0 || CommandEnabled(item.command);
            const bool sel = &item == pressed_;
            const std::uint8_t text = GetColor(sel ? (on ? kSelected : kSelDisabled) : (on ? kNormal : kDisabled));
            const std::uint8_t hot = GetColor(sel ? kSelShortcut : kShortcut);
            b.MoveChar(x, ' ', text, w);
            b.MoveCStr(x + 1, item.text, text, on ? hot : text);
            x += w;
        }
    }
    const std::string hint = Hint(ctx_);
    // The separator takes two cells, so the hint is drawn only if at least one more is left.
    if (!hint.empty() && x + 2 < size.x) {
        b.MoveStr(x, "\xB3 ", GetColor(kNormal));
        b.MoveStr(x + 2, hint, GetColor(kNormal));
    }
    WriteLine(0, 0, size.x, 1, b);
}

const TStatusItem* TStatusLine::ItemAt(TPoint global) const {
    const TPoint p = MakeLocal(global);
    const TStatusDef* def = CurrentDef();
    if (!def || p.y != 0) return nullptr;
    int x = 0;
    for (const TStatusItem& item : def->items) {
        if (!Shown(item)) continue;
        const int w = CStrLen(item.text) + 2;
        if (p.x >= x && p.x < x + w) return &item;
        x += w;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what & (evKeyDown | evMouseDown)) Update();  // the context may have changed since idle
    switch (event.what) {
        case evMouseDown: {
            if (!MouseInView(event.mouse.where)) break;
            TEvent e = event;
            do {
                // Follows the pointer, so letting go outside the items leaves null and no command
                // is sent.
                pressed_ = ItemAt(e.mouse.where);
                DrawView();
            } while (MouseEvent(e, evMouseMove));
            const TStatusItem* item = pressed_;
            pressed_ = nullptr;
            DrawView();
            if (item && item->command != 0 && CommandEnabled(item->command)) {
                PutEvent(TEvent::Command(item->command));
            }
            ClearEvent(event);
            break;
        }
        case evKeyDown:
            if (const TStatusDef* def = CurrentDef()) {
                for (const TStatusItem& item : def->items) {
                    // A key code of 0 means the item has no key. The key of a disabled command
                    // stays a key event and goes on to the other views.
                    if (item.keyCode != 0 && event.keyCode == item.keyCode && item.command != 0 &&
                        CommandEnabled(item.command)) {
                        event = TEvent::Command(item.command);
                        break;
                    }
                }
            }
            break;
        case evBroadcast:
            if (event.command == cmCommandSetChanged) DrawView();
            break;
        default:
            break;
    }
}
