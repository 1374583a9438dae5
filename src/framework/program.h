// TProgram and TApplication: the root group of the screen. The program owns the
// desktop, the status line (bottom row) and the menu bar (top row), the command set,
// the cell buffer that everything draws into, the one put-back event and the palette
// choice. Its GetEvent is the one source of events for every loop, modal or not:
// the put-back event, then the mouse, then the keyboard, and when nothing waits it
// calls Idle and repaints. GetEvent, PutEvent, GetMouseEvent, GetKeyEvent and Idle are
// virtual so that a derived application can put its own sources in between.
// Init builds the desktop, status line and menu bar through the virtual Init...
// functions; Run calls it when the derived class has not.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "framework/driver.h"
#include "framework/group.h"

class TDeskTop;
class TStatusLine;
class TMenuBar;

// Screen modes.
constexpr std::uint16_t smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007, smFont8x8 = 0x0100;

class TCommandSet {
public:
    bool Has(std::uint16_t cmd) const { return !disabled_[cmd]; }
    void Enable(std::uint16_t cmd) { disabled_[cmd] = false; }
    void Disable(std::uint16_t cmd) { disabled_[cmd] = true; }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<65536> disabled_;
};

class TProgram : public TGroup {
public:
    static TProgram* application;  // the one program object, set while it exists
    static TPoint shadowSize;      // shadow width and height (default 2 x 1)
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 25;

    explicit TProgram(TScreenDriver& driver);
    ~TProgram() override;

    void Init();
    virtual std::unique_ptr<TDeskTop> InitDeskTop(TRect bounds);
    virtual std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds);
    virtual std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds);

    TDeskTop* deskTop = nullptr;
    TStatusLine* statusLine = nullptr;
    TMenuBar* menuBar = nullptr;
    int appPalette = apColor;
    std::uint16_t screenMode = smCO80;

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    virtual bool GetMouseEvent(TEvent& event);
    virtual bool GetKeyEvent(TEvent& event);
    virtual void Idle();
    void HandleEvent(TEvent& event) override;
    std::uint16_t Run();
    TPalette GetPalette() const override;
    std::uint16_t GetHelpCtx() const override;

    // Passes a new view through the low-memory test and its Valid(cmValid);
    // null (after OutOfMemory for low memory) when it is refused.
    std::unique_ptr<TView> ValidView(std::unique_ptr<TView> view);
    template <class T>
    std::unique_ptr<T> ValidViewOf(std::unique_ptr<T> view) {
        return std::unique_ptr<T>(static_cast<T*>(ValidView(std::move(view)).release()));
    }
    virtual void OutOfMemory();
    // Switches between 25 rows and the terminal's height (smFont8x8) and between colour,
    // black-and-white and monochrome, then lays out and redraws everything. A change of
    // the colour kind selects its palette; a change of rows keeps the palette in use.
    void SetScreenMode(std::uint16_t mode);

    TCommandSet& Commands() { return commands_; }
    void SetCommandState(std::uint16_t cmd, bool enabled);
    bool Quitting() const { return quitting_; }
    void Redraw() { dirty_ = true; }
    TCellBuffer& Screen() { return screen_; }
    TScreenDriver& Driver() { return driver_; }
    // The innermost view running modally (the program itself when none).
    TView* ModalView() const { return modalStack_.back(); }
    // A modal view started while the menu is open (help on F1, a message box) ends the
    // menu first, so that its boxes do not cover the new view.
    void PushModal(TView* v);
    void PopModal() { modalStack_.pop_back(); }
    // Keeps a removed view alive until the current event has been handled.
    void DeferDelete(std::unique_ptr<TView> view);
    // Repaints now if anything changed and hands the cells to the driver.
    void Repaint();

protected:
    // Called after the screen has followed a change of the terminal's size.
    virtual void ScreenResized() {}
    TScreenDriver& driver_;

private:
    void FollowScreenSize();
    TRect ScreenRect() const;
    TCellBuffer screen_;
    TCommandSet commands_;
    TCommandSet lastBroadcastCommands_;
    TEvent pending_;
    bool dirty_ = true;
    bool initialized_ = false;
    bool quitting_ = false;
    std::vector<TView*> modalStack_;
    std::vector<std::unique_ptr<TView>> graveyard_;
};

class TApplication : public TProgram {
public:
    explicit TApplication(TScreenDriver& driver);
    void HandleEvent(TEvent& event) override;
    // Leaves full-screen mode, runs the user's shell after a notice, then redraws.
    virtual void DosShell();
};
