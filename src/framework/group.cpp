/*
 * Keeps a set of views in back-to-front order, the last slot being the front one; drawing, hit
 * testing and event delivery all follow that order. Execute fetches events and HandleEvent routes
 * them to subviews through Deliver, which checks membership, disabled state and event mask.
 * SetCurrent keeps `current` in step with the selected and focused flags. ExecView runs a view
 * modally and lends it a slot for that time if it has no owner. Handlers may add or remove views
 * while an event is under way, so stored pointers are checked against the slots before use.
 */
#include "framework/group.h"

#include <algorithm>

#include "framework/program.h"

// Deliver checks a view's mask first, so a nested group has to ask for the wheel itself if its own
// views are to get it.
TGroup::TGroup(const TRect& bounds) : TView(bounds) { eventMask |= evMouseWheel; }

TGroup::~TGroup() {
    // Destroy front to back; the owned views go with their slots.
    while (!slots_.empty()) slots_.pop_back();
}

// Needs the view's final size and runs only as the view enters the group. A 64 x 20 view in an 80
// x 25 group lands at (8, 2), halves being rounded down.
void TGroup::CenterIfAsked(TView& v) const {
    if (v.options & ofCenterX) v.origin.x = (size.x - v.size.x) / 2;
    if (v.options & ofCenterY) v.origin.y = (size.y - v.size.y) / 2;
}

void TGroup::InsertView(std::unique_ptr<TView> v) {
    TView* raw = v.get();
    raw->owner = this;
    slots_.push_back(Slot{raw, std::move(v)});
    CenterIfAsked(*raw);
    // The first view that can be selected becomes current; later ones take over only with
    // ofTopSelect.
    if ((raw->options & ofSelectable) && (raw->state & sfVisible) &&
        (current == nullptr || (raw->options & ofTopSelect))) {
        SetCurrent(raw);
    }
    if (state & sfActive) raw->SetState(sfActive, true);
    DrawView();
}

// Hands ownership to the caller. The result is null both for a view that is not here and for one
// lent by ExecView, whose slot owns nothing.
std::unique_ptr<TView> TGroup::Remove(TView* v) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [v](const Slot& s) { return s.view == v; });
    if (it == slots_.end()) return nullptr;
    // Done while the view still has its owner and slot, so that it loses its selected and focused
    // flags as a member.
    if (current == v) SetCurrent(nullptr);
    std::unique_ptr<TView> owned = std::move(it->owned);
    slots_.erase(it);
    v->owner = nullptr;
    // The frontmost view that is visible, enabled and selectable takes over.
    if (current == nullptr) {
        for (auto r = slots_.rbegin(); r != slots_.rend(); ++r) {
            TView* c = r->view;
            if ((c->options & ofSelectable) && (c->state & sfVisible) && !(c->state & sfDisabled)) {
                SetCurrent(c);
                break;
            }
        }
    }
    DrawView();
    return owned;
}

// The view may be closing itself from its own handler, so with an application running it is handed
// over for deletion later instead of being freed here.
void TGroup::Destroy(TView* v) {
    std::unique_ptr<TView> owned = Remove(v);
    if (owned && TProgram::application) TProgram::application->DeferDelete(std::move(owned));
}

std::vector<TView*> TGroup::Subviews() const {
    std::vector<TView*> views;
    views.reserve(slots_.size());
    for (const Slot& s : slots_) views.push_back(s.view);
    return views;
}

bool TGroup::Contains(const TView* v) const {
    return std::any_of(slots_.begin(), slots_.end(), [v](const Slot& s) { return s.view == v; });
}

// The old view gives up its flags before the new one gets them, so two views of the group are not
// focused at once. Focus is passed on only while the group itself has it; null leaves no view
// current.
void TGroup::SetCurrent(TView* v) {
    if (current == v) return;
    TView* old = current;
    if (old) {
        if (state & sfFocused) old->SetState(sfFocused, false);
        old->SetState(sfSelected, false);
    }
    current = v;
    if (v) {
        v->SetState(sfSelected, true);
        if (state & sfFocused) v->SetState(sfFocused, true);
    }
}

void TGroup::BringToFront(TView* v) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [v](const Slot& s) { return s.view == v; });
    if (it == slots_.end() || it + 1 == slots_.end()) return;
    // The others keep their order: B in [A B C D] gives [A C D B]. `current` is not changed.
    std::rotate(it, it + 1, slots_.end());
    DrawView();
}

void TGroup::PutBehind(TView* v, TView* behind) {
    auto find = [this](const TView* view) {
        return std::find_if(slots_.begin(), slots_.end(), [view](const Slot& s) { return s.view == view; });
    };
    const auto from = find(v);
    const auto to = find(behind);
    if (from == slots_.end() || to == slots_.end() || from == to) return;
    // Either way v ends in the slot just before `behind`. In [A B C D], putting A behind C gives
    // [B A C D], and putting D behind B gives [A D B C].
    if (from < to) {
        std::rotate(from, from + 1, to);
    } else {
        std::rotate(to, from, from + 1);
    }
    DrawView();
}

bool TGroup::FocusNext(bool forwards) {
    const int n = static_cast<int>(slots_.size());
    if (n == 0) return false;
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (slots_[static_cast<std::size_t>(i)].view == current) start = i;
    }
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the sum positive when stepping backwards: with 4 views, from 0 back
        // one is (0 - 1 + 8) % 4 = 3. With no current view the search starts at the back or front
        // end.
        int i = start < 0 ? (forwards ? step - 1 : n - step) : (start + (forwards ? step : -step) + n * 2) % n;
        TView* v = slots_[static_cast<std::size_t>(i)].view;
        if ((v->options & ofSelectable) && (v->state & sfVisible) && !(v->state & sfDisabled)) {
            // A full circle back to the current view means there is no other candidate.
            if (v == current) return false;
            SetCurrent(v);
            return true;
        }
    }
    return false;
}

TView* TGroup::ViewAt(TPoint global) const {
    const TPoint local = MakeLocal(global);
    // Searched from the front, so the view seen at that cell wins where several overlap.
    for (auto r = slots_.rbegin(); r != slots_.rend(); ++r) {
        TView* v = r->view;
        if ((v->state & sfVisible) && v->GetBounds().Contains(local)) return v;
    }
    return nullptr;
}

std::uint16_t TGroup::ExecView(TView& view) {
    TView* const savedCurrent = current;
    // A view without an owner gets a slot that does not own it; the caller keeps it and must keep
    // it alive until the call returns.
    const bool lent = view.owner == nullptr;
    if (lent) {
        view.owner = this;
        slots_.push_back(Slot{&view, nullptr});
        CenterIfAsked(view);
        if (state & sfActive) view.SetState(sfActive, true);
    }
    if (view.options & ofSelectable) SetCurrent(&view);
    view.SetState(sfModal, true);
    TProgram* app = TProgram::application;
    if (app) app->PushModal(&view);
    const std::uint16_t result = view.Execute();
    if (app) app->PopModal();
    view.SetState(sfModal, false);
    if (lent) Remove(&view);
    // The run may have removed the view that was current before. Contains only compares pointers,
    // so a stale one is not followed.
    if (savedCurrent && Contains(savedCurrent)) SetCurrent(savedCurrent);
    DrawView();
    return result;
}

std::uint16_t TGroup::Execute() {
    TProgram* app = TProgram::application;
    // The outer loop goes round again when Valid refuses the ending command, as a file dialog does
    // after entering a directory. Once the program is quitting Valid is not asked, so nested modal
    // views cannot hold it up.
    do {
        endState = 0;
        do {
            TEvent e;
            GetEvent(e);
            HandleEvent(e);
            if (app && app->Quitting()) endState = (this == app) ? cmQuit : cmCancel;
        } while (endState == 0);
    } while (!(app && app->Quitting()) && !Valid(endState));
    return endState;
}

void TGroup::EndModal(std::uint16_t command) {
    if (state & sfModal) {
        endState = command;
    } else {
        TView::EndModal(command);
    }
}

void TGroup::Deliver(TView* v, TEvent& event) {
    // Comes before v is touched: an earlier handler may have removed the view or cleared the
    // event.
    if (event.what == evNothing || !Contains(v)) return;
    // A disabled view still receives broadcasts.
    if ((v->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (v->eventMask & event.what) v->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evNothing) return;
    // A copy, because handlers may insert or remove views and so invalidate iterators into slots_.
    std::vector<TView*> frontToBack;
    for (auto r = slots_.rbegin(); r != slots_.rend(); ++r) frontToBack.push_back(r->view);
    // Views with ofPreProcess see the event before the current view, those with ofPostProcess
    // after it, until one of them clears it. A view that qualifies for several phases is offered
    // it in each.
    if (event.what & focusedEvents) {
        phase = Phase::PreProcess;
        for (TView* v : frontToBack) {
            if (v->options & ofPreProcess) Deliver(v, event);
        }
        phase = Phase::Focused;
        if (current) Deliver(current, event);
        phase = Phase::PostProcess;
        for (TView* v : frontToBack) {
            if (v->options & ofPostProcess) Deliver(v, event);
        }
        phase = Phase::Focused;
    } else if (event.what & positionalEvents) {
        if (TView* v = ViewAt(event.mouse.where)) Deliver(v, event);
    } else if (event.what & evBroadcast) {
        for (TView* v : frontToBack) Deliver(v, event);
    }
}

void TGroup::DrawSubview(TView* v) {
    TRect clip(v->MakeGlobal(TPoint{0, 0}), v->MakeGlobal(v->size));
    clip.Intersect(Clip());
    v->SetClip(clip);
    if (!clip.Empty()) v->Draw();
    // The shadow recolours cells already on the screen and keeps their characters. Draw goes from
    // back to front, so it falls on the views behind and is covered by those in front.
    if (!(v->state & sfShadow)) return;
    const TPoint s = TProgram::shadowSize;
    if (!TProgram::application) return;
    TCellBuffer& screen = TProgram::application->Screen();
    const TPoint a = v->MakeGlobal(TPoint{0, 0});
    const TPoint b = v->MakeGlobal(v->size);
    auto shade = [&](TRect r) {
        r.Intersect(Clip());
        for (int y = r.a.y; y < r.b.y; ++y) {
            for (int x = r.a.x; x < r.b.x; ++x) {
                if (screen.Inside(x, y)) screen.At(x, y).attr = 0x08;
            }
        }
    };
    // For a view covering columns 10 to 29 and rows 5 to 14, a shadow of 2 x 1 takes columns 30
    // and 31 in rows 6 to 15, then columns 12 to 29 of row 15.
    shade(TRect(b.x, a.y + 1, b.x + s.x, b.y + s.y));
    shade(TRect(a.x + s.x, b.y, b.x, b.y + s.y));
}

void TGroup::Draw() {
    for (const Slot& s : slots_) {
        if (s.view->state & sfVisible) DrawSubview(s.view);
    }
}

void TGroup::ChangeBounds(const TRect& bounds) {
    const TPoint delta = bounds.Size() - size;
    origin = bounds.a;
    size = bounds.Size();
    // A mere move needs no work on the subviews, whose positions are relative to the group.
    if (delta.x != 0 || delta.y != 0) {
        for (const Slot& s : slots_) {
            TRect r;
            s.view->CalcBounds(r, delta);
            s.view->ChangeBounds(r);
        }
    }
    DrawView();
}

void TGroup::SetState(std::uint16_t flag, bool enable) {
    TView::SetState(flag, enable);
    // Active and dragging apply to all subviews, focus only to the current one; other flags stay
    // with the group.
    if (flag & (sfActive | sfDragging)) {
        for (const Slot& s : slots_) s.view->SetState(flag & (sfActive | sfDragging), enable);
    }
    if ((flag & sfFocused) && current) current->SetState(sfFocused, enable);
}

// The innermost current view with a context of its own decides; the group's own context is the
// fallback.
std::uint16_t TGroup::GetHelpCtx() const {
    if (state & sfDragging) return hcDragging;
    std::uint16_t h = current ? current->GetHelpCtx() : hcNoContext;
    if (h == hcNoContext) h = TView::GetHelpCtx();
    return h;
}

// Stops at the first view that refuses, so those after it are not asked.
bool TGroup::Valid(std::uint16_t command) {
    return std::all_of(slots_.begin(), slots_.end(), [command](const Slot& s) { return s.view->Valid(command); });
}

std::size_t TGroup::DataSize() const {
    std::size_t total = 0;
    for (const Slot& s : slots_) total += s.view->DataSize();
    return total;
}

// The record is the subviews' data end to end in slot order: sizes 256 and 2 give offsets 0 and
// 256. SetData walks the same way, so reordering the slots changes the layout.
void TGroup::GetData(void* record) const {
    auto* out = static_cast<std::uint8_t*>(record);
    for (const Slot& s : slots_) {
        s.view->GetData(out);
        out += s.view->DataSize();
    }
}

void TGroup::SetData(const void* record) {
    const auto* in = static_cast<const std::uint8_t*>(record);
    for (const Slot& s : slots_) {
        s.view->SetData(in);
        in += s.view->DataSize();
    }
}
