/*
 * Draws and runs static texts, buttons and labels, which cooperate through broadcasts instead of
 * knowing each other. A button that gains or loses the focus tells its owner's views, and the
 * bfDefault button drops or regains sfDefault in answer; cmDefault then presses whichever button
 * holds sfDefault. A label follows its link's focus broadcasts in the same way to set its
 * highlight. Pressing a button only queues its command, so the command's handler runs later, from
 * the event loop.
 */
#include "framework/controls.h"

#include <cctype>

#include "framework/group.h"
#include "framework/keys.h"

TStaticText::TStaticText(const TRect& bounds, std::string_view t) : TView(bounds), text(t) {
    growMode = gfGrowHiX;
}

std::string Centred(std::string_view text) { return kCentreMark + std::string(text); }

// Splits at line feeds first, then wraps each paragraph. A width of 0 or less gives no lines,
// since no cut could make progress.
std::vector<std::string> WrapStaticText(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width <= 0) return lines;
    // A text that begins with the centring mark is centred in all its lines.
    const bool centerAll = !text.empty() && text.front() == kCentreMark;
    std::size_t i = 0;
    while (i < text.size()) {
        bool center = centerAll;
        if (text[i] == kCentreMark) {
            center = true;
            ++i;
        }
        std::size_t end = text.find('\n', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(i, end - i);
        // The body runs at least once, so an empty paragraph still gives a blank line: "a\n\nb"
        // makes three lines.
        do {
            std::string_view line = para;
            if (static_cast<int>(para.size()) > width) {
                // The search includes index width, because a space there means the words before it
                // fit exactly: at width 5 "hello world" is cut at 5 into "hello" and "world". With
                // no space, or one only at index 0, the line is cut hard at width.
                const std::size_t cut = para.rfind(' ', static_cast<std::size_t>(width));
                line = para.substr(0, cut == std::string_view::npos || cut == 0 ? static_cast<std::size_t>(width) : cut);
            }
            para.remove_prefix(line.size());
            while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
            std::string shown(line);
            // The line is never longer than width, so the indent can't be negative; "abc" in 10
            // cells gets 3 spaces and the odd one stays on the right.
            if (center) shown.insert(0, static_cast<std::size_t>((width - static_cast<int>(line.size())) / 2), ' ');
            lines.push_back(shown);
        } while (!para.empty());
        i = end + 1;
    }
    return lines;
}

void TStaticText::Draw() {
    const std::uint8_t color = GetColor(1);
    const std::vector<std::string> lines = WrapStaticText(text, size.x);
    TDrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(lines.size())) b.MoveStr(0, lines[static_cast<std::size_t>(y)], color);
        WriteLine(0, y, size.x, 1, b);
    }
}

TButton::TButton(const TRect& bounds, std::string_view t, std::uint16_t cmd, std::uint8_t f)
    : TView(bounds), title(t), command(cmd), flags(f) {
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    eventMask |= evBroadcast;
    // bfDefault is the fixed role of the dialog's own default button; sfDefault is who holds the
    // default at the moment, and it moves with the focus.
    if (flags & bfDefault) state |= sfDefault;
}

void TButton::Draw() {
    // Palette: 1 normal, 2 default, 3 selected, 4 disabled, 5 shortcut, 6 shadow.
    const bool on = CommandEnabled(command);
    // Disabled wins over focused, and focused over default.
    const std::uint8_t face = GetColor(!on ? 4 : (state & sfFocused) ? 3 : (state & sfDefault) ? 2 : 1);
    const std::uint8_t shadow = GetColor(6);
    // The last column is kept for the shadow, so a 10-cell button centres "Cancel" in 9 cells,
    // starting at column 1.
    const int w = size.x - 1;
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', face, w);
    const int len = CStrLen(title);
    b.MoveCStr(std::max(0, (w - len) / 2), title, face, on ? GetColor(5) : face);
    b[w] = TCell{0xDC, shadow};
    WriteLine(0, 0, size.x, 1, b);
    TDrawBuffer under(size.x);
    under.MoveChar(0, ' ', shadow, 1);
    under.MoveChar(1, 0xDF, shadow, w);
    WriteLine(0, 1, size.x, 1, under);
}

void TButton::Press() {
    if (CommandEnabled(command)) PutEvent(TEvent::Command(command, this));
}

void TButton::SetTitle(std::string_view newTitle) {
    title = newTitle;
    DrawView();
}

void TButton::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        TView::HandleEvent(event);
        // The mouse is followed in a copy, and the last position in it decides: dragging off the
        // button before the loop ends cancels the press.
        TEvent e = event;
        while (MouseEvent(e, evMouseMove)) {
        }
        if (MouseInView(e.mouse.where)) Press();
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        const char hot = HotKey(title);
        const bool altHot = hot != 0 && CharOfAltCode(event.keyCode) == hot;
        const bool plainHot = hot != 0 && owner && owner->phase == TGroup::Phase::PostProcess &&
                              std::toupper(event.CharCode()) == hot;
        const bool space = (state & sfFocused) && (event.CharCode() == ' ' || event.keyCode == kbEnter);
        if (altHot || plainHot || space) {
            Press();
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.command == cmDefault && (state & sfDefault)) {
        Press();
        ClearEvent(event);
    } else if (event.what == evBroadcast && (flags & bfDefault) && event.info != this &&
               (event.command == cmGrabDefault || event.command == cmReleaseDefault)) {
        // Only the bfDefault button reacts, giving up sfDefault on a grab and taking it back on a
        // release.
        SetState(sfDefault, event.command == cmReleaseDefault);
    }
}

void TButton::SetState(std::uint16_t flag, bool enable) {
    const bool wasFocused = (state & sfFocused) != 0;
    TView::SetState(flag, enable);
    const bool focused = (state & sfFocused) != 0;
    // This also ends the nested call below, which changes sfDefault but not the focus. The
    // bfDefault button stops here too, as it has no one to take the default from.
    if (focused == wasFocused || (flags & bfDefault)) return;
    SetState(sfDefault, focused);
    if (owner) message(owner, evBroadcast, focused ? cmGrabDefault : cmReleaseDefault, this);
}

TLabel::TLabel(const TRect& bounds, std::string_view t, TView* l) : TStaticText(bounds, t), link(l) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::Draw() {
    // Palette: 1 normal, 2 highlighted (the link has the focus), 3 shortcut.
    const std::uint8_t color = GetColor(light_ ? 2 : 1);
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', color, size.x);
    b.MoveCStr(1, text, color, GetColor(3));
    WriteLine(0, 0, size.x, 1, b);
}

void TLabel::FocusLink() {
    // A missing, unselectable or disabled link leaves the focus where it is.
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled)) link->Select();
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink();
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        const char hot = HotKey(text);
        if (hot == 0) return;
        const bool altHot = CharOfAltCode(event.keyCode) == hot;
        // The Alt letter works in either pass, but the plain letter only after the focused control
        // has left it, so that it can still be typed.
        const bool plainHot = owner && owner->phase == TGroup::Phase::PostProcess &&
                              std::toupper(event.CharCode()) == hot;
        if (altHot || plainHot) {
            FocusLink();
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && link && event.info == link &&
               (event.command == cmReceivedFocus || event.command == cmReleasedFocus)) {
        // The broadcast is not cleared, as other views may be waiting for it too.
        light_ = event.command == cmReceivedFocus;
        DrawView();
    }
}
