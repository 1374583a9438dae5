// TGroup: a view that owns subviews. The subviews are kept back to front; the one in
// front is drawn last and gets the mouse first. Insertion order is also the Tab order.
// Focused events (keys, commands) go in three phases: the subviews with ofPreProcess,
// then the current (selected) subview, then those with ofPostProcess. Mouse events go
// to the frontmost subview under the mouse; broadcasts to every subview until one
// clears the event; a group takes the mouse wheel so that it reaches the view under the
// mouse. ExecView runs a view modally until it calls EndModal.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/view.h"

class TGroup : public TView {
public:
    enum class Phase { Focused, PreProcess, PostProcess };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Inserts v in front of the other subviews and returns it; the group owns it.
    template <class T>
    T* Insert(std::unique_ptr<T> v) {
        T* raw = v.get();
        InsertView(std::move(v));
        return raw;
    }
    void InsertView(std::unique_ptr<TView> v);
    // Takes v out of the group and hands back ownership (null for a view lent by ExecView).
    std::unique_ptr<TView> Remove(TView* v);
    // Removes v and destroys it once the current event has been handled.
    void Destroy(TView* v);

    // The subviews, back to front.
    std::vector<TView*> Subviews() const;
    bool Contains(const TView* v) const;
    TView* current = nullptr;
    Phase phase = Phase::Focused;

    void SetCurrent(TView* v);
    void BringToFront(TView* v);
    // Moves v to just behind `behind` (both subviews of this group).
    void PutBehind(TView* v, TView* behind);
    // Moves the selection to the next (or previous) selectable subview in insertion order.
    bool FocusNext(bool forwards);
    // The frontmost visible subview that contains the global point, or null.
    TView* ViewAt(TPoint global) const;

    std::uint16_t ExecView(TView& view);
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;

    void HandleEvent(TEvent& event) override;
    void Draw() override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(std::uint16_t flag, bool enable) override;
    std::uint16_t GetHelpCtx() const override;
    bool Valid(std::uint16_t command) override;
    std::size_t DataSize() const override;
    void GetData(void* record) const override;
    void SetData(const void* record) override;

protected:
    std::uint16_t endState = 0;

private:
    struct Slot {
        TView* view;
        std::unique_ptr<TView> owned;  // empty for a view lent by ExecView
    };
    void Deliver(TView* v, TEvent& event);
    void CenterIfAsked(TView& v) const;
    void DrawSubview(TView* v);
    std::vector<Slot> slots_;
};
