// TView: the base of everything on the screen. A view has bounds relative to its
// owner (a TGroup), state and option flags, an event mask, a help context and a
// palette. It handles events in HandleEvent, draws itself in Draw with the Write...
// calls (clipped to the part of it that its owners show), and gets events through the
// application's GetEvent, so every modal loop sees the same event stream.
// Drawing is requested with DrawView; the application repaints the whole tree back to
// front before it waits for input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/cells.h"
#include "framework/event.h"
#include "framework/geometry.h"
#include "framework/palette.h"

class TGroup;

// State flags.
constexpr std::uint16_t sfVisible = 0x001, sfCursorVis = 0x002, sfCursorIns = 0x004;
constexpr std::uint16_t sfShadow = 0x008, sfActive = 0x010, sfSelected = 0x020;
constexpr std::uint16_t sfFocused = 0x040, sfDragging = 0x080, sfDisabled = 0x100;
constexpr std::uint16_t sfModal = 0x200, sfDefault = 0x400, sfExposed = 0x800;

// Option flags.
constexpr std::uint16_t ofSelectable = 0x001, ofTopSelect = 0x002, ofFirstClick = 0x004;
constexpr std::uint16_t ofFramed = 0x008, ofPreProcess = 0x010, ofPostProcess = 0x020;
constexpr std::uint16_t ofCenterX = 0x100, ofCenterY = 0x200, ofCentered = 0x300;
constexpr std::uint16_t ofValidate = 0x400;

// Grow modes: which edges follow the owner's bottom-right corner when it changes size.
constexpr std::uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08;
constexpr std::uint8_t gfGrowAll = 0x0F;

// Drag modes.
constexpr std::uint8_t dmDragMove = 0x01, dmDragGrow = 0x02;
constexpr std::uint8_t dmLimitLoX = 0x10, dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80;
constexpr std::uint8_t dmLimitAll = 0xF0;

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TGroup* owner = nullptr;
    TPoint origin;  // relative to the owner
    TPoint size;
    TPoint cursor;  // relative to the view
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    std::uint16_t helpCtx = hcNoContext;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    // Geometry.
    TRect GetBounds() const;  // in the owner's coordinates
    TRect GetExtent() const;  // (0,0)-(size)
    virtual void ChangeBounds(const TRect& bounds);
    virtual void SizeLimits(TPoint& min, TPoint& max) const;
    // New bounds after the owner's size changed by delta, following growMode.
    virtual void CalcBounds(TRect& bounds, TPoint delta) const;
    void Locate(TRect bounds);  // ChangeBounds within SizeLimits
    void MoveTo(int x, int y);
    TPoint MakeGlobal(TPoint local) const;
    TPoint MakeLocal(TPoint global) const;
    bool MouseInView(TPoint global) const;

    // Drawing.
    virtual void Draw();
    void DrawView();  // asks the application to repaint
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& line);
    // The attribute of colour index `index`, mapped through this view's and its owners' palettes.
    std::uint8_t GetColor(std::uint8_t index) const;
    virtual TPalette GetPalette() const;
    // Set by the owner before Draw: the global screen area this view may paint.
    void SetClip(const TRect& globalClip) { clip_ = globalClip; }
    const TRect& Clip() const { return clip_; }

    // Events.
    virtual void HandleEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    void ClearEvent(TEvent& event);
    // Waits for the next mouse event in mask (or evMouseUp); false when it is evMouseUp.
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    virtual bool Valid(std::uint16_t command);
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);

    // State.
    virtual void SetState(std::uint16_t flag, bool enable);
    bool GetState(std::uint16_t mask) const { return (state & mask) == mask; }
    void Select();
    virtual std::uint16_t GetHelpCtx() const;
    // This view when it is modal, else the innermost modal view that holds it (the application when none does).
    TView* TopView();

    // Dialog data transfer: a control copies its value to and from a plain record of
    // DataSize() bytes; groups do it for their subviews in insertion order.
    virtual std::size_t DataSize() const { return 0; }
    virtual void GetData(void* record) const { (void)record; }
    virtual void SetData(const void* record) { (void)record; }

    // The application's command set.
    static bool CommandEnabled(std::uint16_t command);
    static void EnableCommand(std::uint16_t command);
    static void DisableCommand(std::uint16_t command);

    // Interactive move or resize. With a mouse event the mouse drags until it is released;
    // with a key event the arrows move, Shift-arrows resize, Enter ends, Esc restores.
    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

private:
    TRect clip_;
};

// Sends an event to receiver and returns the view that handled (cleared) it, or null.
TView* message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info);
