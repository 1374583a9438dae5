/*
 * Runs the application's screen: sets up the root view, gives events one at a time to the loop
 * that asks, and paints when no input waits. The constructor prepares the state and the cell
 * buffer, and Init adds the desktop, status line and menu bar later, so that a derived class's
 * factories are the ones called. Changes are gathered rather than acted on at once: Redraw marks
 * the buffer dirty, SetCommandState edits the command set, DeferDelete parks a view. GetEvent
 * settles them, deleting parked views on entry and calling Idle and then Repaint on a pass that
 * finds no event.
 */
#include "framework/program.h"

#include <algorithm>
#include <cstdio>

#include "framework/desktop.h"
#include "framework/keys.h"
#include "framework/memory.h"
#include "framework/menu.h"
#include "framework/status_line.h"
#include "platform/system.h"

TProgram* TProgram::application = nullptr;
TPoint TProgram::shadowSize{2, 1};

namespace {
constexpr int kIdleWaitMs = 20;

// The palette that a video kind (the low byte of a screen mode) starts with.
int PaletteOfKind(std::uint16_t kind) {
    return kind == smMono ? apMonochrome : kind == smBW80 ? apBlackWhite : apColor;
}
}  // namespace

TProgram::TProgram(TScreenDriver& driver) : TGroup(TRect(0, 0, kMinWidth, kMinHeight)), driver_(driver) {
    application = this;
    state = sfVisible | sfSelected | sfFocused | sfModal | sfActive;
    options = 0;
    InitSafetyPool();
    // The program is the bottom of the stack, so ModalView has something to return when nothing
    // else runs modally. PopModal does not test for this, so each call must match a PushModal.
    modalStack_.push_back(this);
    // lastBroadcastCommands_ still has every command enabled, so unless these are enabled sooner
    // the sets differ and the first Idle sends cmCommandSetChanged.
    for (std::uint16_t cmd : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) commands_.Disable(cmd);
    // Full height: the screen follows the terminal's rows until 25 rows are chosen.
    const std::uint16_t kind = !driver_.HasColors() ? smMono : driver_.BlackAndWhite() ? smBW80 : smCO80;
    // Set before ScreenRect is called, which reads the smFont8x8 bit.
    screenMode = static_cast<std::uint16_t>(kind | smFont8x8);
    appPalette = PaletteOfKind(kind);
    const TRect r = ScreenRect();
    size = r.Size();
    screen_.Resize(size.x, size.y);
    SetClip(r);
}

TProgram::~TProgram() {
    graveyard_.clear();
    // Subviews go before the pointer to the program does: they may still ask for it.
    for (TView* v : Subviews()) Remove(v);
    // A program created later has taken over the pointer, and then it is left alone.
    if (application == this) application = nullptr;
}

// A terminal of 100 x 50 gives 100 x 50 with smFont8x8 and 100 x 25 without; one of 60 x 20 gives
// 80 x 25 either way, larger than the terminal.
TRect TProgram::ScreenRect() const {
    const TPoint s = driver_.Size();
    const int w = std::max(kMinWidth, s.x);
    const int h = (screenMode & smFont8x8) ? std::max(kMinHeight, s.y) : kMinHeight;
    return TRect(0, 0, w, h);
}

void TProgram::Init() {
    if (initialized_) return;
    initialized_ = true;
    const TRect r = GetExtent();
    // On 80 x 25 the menu bar gets row 0, the desktop rows 1 to 23 and the status line row 24. A
    // factory may return null; the pointer then stays null.
    if (auto d = InitDeskTop(TRect(0, 1, r.b.x, r.b.y - 1))) deskTop = Insert(std::move(d));
    if (auto s = InitStatusLine(TRect(0, r.b.y - 1, r.b.x, r.b.y))) statusLine = Insert(std::move(s));
    if (auto m = InitMenuBar(TRect(0, 0, r.b.x, 1))) menuBar = Insert(std::move(m));
}

std::unique_ptr<TDeskTop> TProgram::InitDeskTop(TRect bounds) { return std::make_unique<TDeskTop>(bounds); }

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect bounds) {
    TStatusDef def{0, 0xFFFF,
                   {{"~Alt-X~ Exit", kbAltX, cmQuit}, {"", kbF10, cmMenu}, {"", kbAltF3, cmClose},
                    {"", kbF5, cmZoom}, {"", kbCtrlF5, cmResize}, {"", kbF6, cmNext}, {"", kbShiftF6, cmPrev}}};
    return std::make_unique<TStatusLine>(bounds, std::vector<TStatusDef>{def});
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(TRect bounds) {
    return std::make_unique<TMenuBar>(bounds, std::make_unique<TMenu>());
}

// There is one slot: a second event put back before the next GetEvent replaces the first.
void TProgram::PutEvent(const TEvent& event) { pending_ = event; }

bool TProgram::GetMouseEvent(TEvent& event) { return driver_.GetMouseEvent(event); }
bool TProgram::GetKeyEvent(TEvent& event) { return driver_.GetKeyEvent(event); }

void TProgram::GetEvent(TEvent& event) {
    graveyard_.clear();
    if (driver_.QuitRequested()) quitting_ = true;
    if (driver_.TakeResize()) {
        // The new layout is in place before the hook runs, so an override of ScreenResized sees
        // the new sizes.
        FollowScreenSize();
        ScreenResized();
    }
    event = TEvent{};
    if (pending_.what != evNothing) {
        event = pending_;
        pending_ = TEvent{};
    } else if (!GetMouseEvent(event) && !GetKeyEvent(event)) {
        event = TEvent{};
        // Idle comes before Repaint so that a redraw it asks for is on the screen before the wait.
        // As this branch runs only without input, a burst of events is handled first and painted
        // once.
        Idle();
        Repaint();
        driver_.WaitForInput(kIdleWaitMs);
    }
    // The status line sees keys before the loop that asked for the event does, so its keys work in
    // modal views too. It may change the event in place.
    if (statusLine && (event.what == evKeyDown ||
                       (event.what == evMouseDown && ViewAt(event.mouse.where) == statusLine))) {
        statusLine->HandleEvent(event);
    }
}

void TProgram::Idle() {
    if (statusLine) statusLine->Update();
    if (!(commands_ == lastBroadcastCommands_)) {
        // Saved before the broadcast: if a receiver changes the set again, the next Idle finds a
        // difference and sends another. A command disabled and enabled again between two idle
        // passes sends nothing.
        lastBroadcastCommands_ = commands_;
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
        Redraw();
    }
}

void TProgram::SetCommandState(std::uint16_t cmd, bool enabled) {
    if (enabled) {
        commands_.Enable(cmd);
    } else {
        commands_.Disable(cmd);
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const char c = CharOfAltCode(event.keyCode);
        // Alt-3 sends window number 3. If no view takes the broadcast, the key goes on to the
        // group as usual.
        if (c >= '1' && c <= '9') {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): a broadcast's info carries the window number
            if (message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(std::intptr_t{c - '0'}))) {
                ClearEvent(event);
                return;
            }
        }
    }
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

std::uint16_t TProgram::Run() {
    Init();
    return Execute();
}

TPalette TProgram::GetPalette() const { return DefaultAppPalette(appPalette); }

std::uint16_t TProgram::GetHelpCtx() const {
    const TView* modal = ModalView();
    // The test against this prevents endless recursion: with no other modal view, ModalView is the
    // program itself.
    return modal != this ? modal->GetHelpCtx() : TGroup::GetHelpCtx();
}

std::unique_ptr<TView> TProgram::ValidView(std::unique_ptr<TView> view) {
    if (!view) return nullptr;
    if (LowMemory()) {
        // The view is freed first, so that OutOfMemory has its memory back to work with.
        view.reset();
        OutOfMemory();
        return nullptr;
    }
    if (!view->Valid(cmValid)) return nullptr;
    return view;
}

void TProgram::OutOfMemory() {}

void TProgram::SetScreenMode(std::uint16_t mode) {
    // Only a change of the video kind picks the palette; a change of rows keeps the
    // one in use, which may have been chosen apart from the mode.
    const std::uint16_t kind = mode & 0xFF;
    // Going from 0x0103 to 0x0003 changes only the rows and keeps the palette; going to 0x0007
    // selects apMonochrome.
    if (kind != (screenMode & 0xFF)) {
        appPalette = PaletteOfKind(kind);
    }
    screenMode = mode;
    FollowScreenSize();
}

void TProgram::FollowScreenSize() {
    const TRect r = ScreenRect();
    screen_.Resize(r.b.x, r.b.y);
    SetClip(r);
    // Must precede the loop below, which measures against the desktop's size after the change.
    ChangeBounds(r);
    // Windows stay reachable: one that now lies outside the desktop moves back in.
    if (deskTop) {
        for (TView* v : deskTop->Windows()) {
            TPoint p = v->origin;
            // On a desktop 80 wide, a window 30 wide at x = 70 moves to 50, so one partly outside
            // moves too. The inner max keeps the upper bound from going below 0, so a window wider
            // than the desktop goes to 0.
            p.x = std::clamp(p.x, 0, std::max(0, deskTop->size.x - v->size.x));
            p.y = std::clamp(p.y, 0, std::max(0, deskTop->size.y - v->size.y));
            v->MoveTo(p.x, p.y);
        }
    }
    Redraw();
}

void TProgram::PushModal(TView* v) {
    if (menuBar && ModalView() == menuBar) menuBar->Close();
    modalStack_.push_back(v);
}

void TProgram::DeferDelete(std::unique_ptr<TView> view) { graveyard_.push_back(std::move(view)); }

void TProgram::Repaint() {
    if (!dirty_) return;
    // Cleared before Draw, so that a Redraw called while drawing brings another pass.
    dirty_ = false;
    for (int y = 0; y < screen_.Height(); ++y) {
        for (int x = 0; x < screen_.Width(); ++x) screen_.At(x, y) = TCell{' ', 0x07};
    }
    Draw();
    // The cursor of the focused view, when it shows one and it lies in view.
    TView* v = ModalView();
    // Follows current down from the modal view to the innermost view, stopping at a view that is
    // no group or a group without a current one.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    const TPoint c = v->MakeGlobal(v->cursor);
    // Comparing with the whole mask demands both flags; a test for non-zero would accept either.
    const bool show = v != this && (v->state & (sfCursorVis | sfFocused)) == (sfCursorVis | sfFocused) &&
                      v->Clip().Contains(c);
    driver_.Flush(screen_, c, show, (v->state & sfCursorIns) != 0);
}

TApplication::TApplication(TScreenDriver& driver) : TProgram(driver) {}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.what == evCommand && event.command == cmDosShell) {
        DosShell();
        ClearEvent(event);
    }
}

void TApplication::DosShell() {
    driver_.Suspend();
    std::fputs("Type EXIT to return...\n", stdout);
    // The notice must leave the buffer before the shell writes its own output.
    std::fflush(stdout);
    platform::RunForeground(platform::CommandInterpreter());
    driver_.Resume();
    Redraw();
}
