/*
 * Wraps a help topic into screen lines, draws it with its cross-references highlighted and lets
 * the user move between topics. The viewer turns the topic of its current context into lines_ and
 * refs_; drawing, hit testing and selection all work from these two lists, so they must be rebuilt
 * when the topic or the width changes. Following a reference does not switch the topic directly:
 * the viewer broadcasts cmHelpFollow to its owner, and the window answers by recording the new
 * context in its history and telling the viewer to show it.
 */
#include "framework/help_window.h"

#include <algorithm>
#include <cstdint>

#include "framework/keys.h"
#include "framework/scroll_bar.h"

namespace {
constexpr std::string_view kNoHelp = " No help available in this context.";
}  // namespace

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v, const THelpFile& file)
    : TScroller(bounds, h, v), file_(file) {}

// context_ has to be set before Layout, which looks the topic up by it. The first reference
// becomes the selected one, or -1 stays when the topic has none.
void THelpViewer::ShowTopic(std::uint16_t context) {
    context_ = context;
    selected_ = -1;
    Layout();
    if (!refs_.empty()) selected_ = 0;
    ScrollTo(0, 0);
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
    TScroller::ChangeBounds(bounds);
    // The new width wraps the text anew, so line numbers change, but a reference keeps its index
    // in refs_. Without references the result is -1.
    const int keep = selected_;
    Layout();
    selected_ = std::min(keep, static_cast<int>(refs_.size()) - 1);
    ScrollTo(0, delta.y);
}

void THelpViewer::Layout() {
    lines_.clear();
    refs_.clear();
    const THelpTopic* topic = file_.Topic(context_);
    // An unknown context shows one fixed line and leaves refs_ empty, so there is nothing to
    // select or follow.
    if (!topic) {
        lines_.push_back({std::string(kNoHelp), {}});
        SetLimit(static_cast<int>(kNoHelp.size()), 1);
        return;
    }
    // Wrapping leaves the last column free and does not go below 10 columns; in a narrower view
    // the lines are wider than the view.
    const int width = std::max(10, size.x - 1);
    lines_.push_back({topic->title, {}});
    for (const THelpBlock& block : topic->blocks) {
        const std::string& text = block.text;
        auto inRef = [&](std::size_t at) {
            return std::any_of(block.refs.begin(), block.refs.end(),
                               [at](const THelpRef& r) { return at >= r.offset && at < std::size_t{r.offset} + r.length; });
        };
        // Each line as (start, length) in the block's text.
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        // Verbatim and blank blocks become one line whatever their length.
        if (block.kind != THelpBlockKind::Paragraph) {
            pieces.emplace_back(0, text.size());
        } else {
            std::size_t i = 0;
            while (i < text.size()) {
                std::size_t len = text.size() - i;
                if (len > static_cast<std::size_t>(width)) {
                    std::size_t cut = 0;
                    // Searches backwards from the first character that no longer fits, so a word
                    // ending exactly at the width stays whole. With width 10, "hello world again"
                    // is cut at 5, then at 11, giving three lines. Blanks inside a reference are
                    // passed over to keep it on one line.
                    for (std::size_t p = i + static_cast<std::size_t>(width); p > i; --p) {
                        if (text[p] == ' ' && !inRef(p)) {
                            cut = p;
                            break;
                        }
                    }
                    // With no usable blank the text is cut hard at the width, which also ensures
                    // that the loop advances.
                    len = cut > i ? cut - i : static_cast<std::size_t>(width);
                }
                pieces.emplace_back(i, len);
                i += len;
                while (i < text.size() && text[i] == ' ') ++i;
            }
            // An empty paragraph still takes up one line.
            if (pieces.empty()) pieces.emplace_back(0, 0);
        }
        const int firstRef = static_cast<int>(refs_.size());
        // Line -1 marks a reference not yet placed on a line.
        for (const THelpRef& r : block.refs) refs_.push_back({r.target, -1, 0});
        for (const auto& [start, len] : pieces) {
            Line line{text.substr(start, len), {}};
            const int lineNo = static_cast<int>(lines_.size());
            for (std::size_t k = 0; k < block.refs.size(); ++k) {
                const THelpRef& r = block.refs[k];
                // The part of the reference that falls on this piece. A reference at offset 20,
                // length 10, on a piece of 12 from 15 gives column 5, length 7; the next piece,
                // from 27, gets column 0, length 3. Both spans share one index, so they are
                // highlighted together.
                const std::size_t a = std::max<std::size_t>(r.offset, start);
                const std::size_t b = std::min<std::size_t>(std::size_t{r.offset} + r.length, start + len);
                if (a >= b) continue;
                const int index = firstRef + static_cast<int>(k);
                line.spans.push_back({static_cast<int>(a - start), static_cast<int>(b - a), index});
                // The first span fixes the position that SelectRef scrolls to.
                if (refs_[static_cast<std::size_t>(index)].line < 0) {
                    refs_[static_cast<std::size_t>(index)].line = lineNo;
                    refs_[static_cast<std::size_t>(index)].col = static_cast<int>(a - start);
                }
            }
            lines_.push_back(std::move(line));
        }
    }
    // A reference that no line shows (cannot happen with checked files) is dropped.
    refs_.erase(std::remove_if(refs_.begin(), refs_.end(), [](const Ref& r) { return r.line < 0; }), refs_.end());
    // Measured from the finished lines, since verbatim ones may exceed the wrapping width.
    int widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, static_cast<int>(l.text.size()));
    SetLimit(widest, static_cast<int>(lines_.size()));
}

void THelpViewer::Draw() {
    // Palette: 1 text, 2 cross-reference, 3 the selected cross-reference.
    const std::uint8_t normal = GetColor(1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ' ', normal, size.x);
        const int lineNo = delta.y + y;
        if (lineNo < static_cast<int>(lines_.size())) {
            const Line& line = lines_[static_cast<std::size_t>(lineNo)];
            for (int x = 0; x < size.x; ++x) {
                const int at = delta.x + x;
                if (at >= static_cast<int>(line.text.size())) break;
                b[x].ch = static_cast<std::uint8_t>(line.text[static_cast<std::size_t>(at)]);
            }
            for (const Span& s : line.spans) {
                const std::uint8_t color = GetColor(s.ref == selected_ ? 3 : 2);
                for (int c = s.col; c < s.col + s.len; ++c) {
                    // Spans count in text columns, so the scroll offset is taken off and the
                    // hidden part clipped: with delta.x 4, a span at column 2 of length 5 colours
                    // cells 0 to 2.
                    const int x = c - delta.x;
                    if (x >= 0 && x < size.x) b[x].attr = color;
                }
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void THelpViewer::SelectRef(int index) {
    if (refs_.empty()) return;
    const int n = static_cast<int>(refs_.size());
    // Wraps round at both ends, also for negative numbers: with 3 references, -1 gives 2 and 3
    // gives 0.
    selected_ = (index % n + n) % n;
    const Ref& r = refs_[static_cast<std::size_t>(selected_)];
    int x = delta.x;
    int y = delta.y;
    // Scrolls just when the start of the reference is out of view, and then brings it to the top
    // row or left column.
    if (r.line < y || r.line >= y + size.y) y = r.line;
    if (r.col < x || r.col >= x + size.x) x = r.col;
    ScrollTo(x, y);
    DrawView();
}

void THelpViewer::Follow() {
    if (selected_ < 0 || selected_ >= static_cast<int>(refs_.size())) return;
    // Copied first, because the window's answer to the broadcast rebuilds refs_. The number itself
    // travels in the info pointer, which must not be dereferenced.
    const std::uint16_t target = refs_[static_cast<std::size_t>(selected_)].target;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a broadcast's info carries the context number
    message(owner, evBroadcast, cmHelpFollow, reinterpret_cast<void*>(static_cast<std::intptr_t>(target)));
}

int THelpViewer::RefAt(TPoint global) const {
    const TPoint p = MakeLocal(global);
    const int lineNo = delta.y + p.y;
    // Rows outside the view or below the last line have no spans to look up.
    if (p.y < 0 || p.y >= size.y || lineNo >= static_cast<int>(lines_.size())) return -1;
    const int col = delta.x + p.x;
    for (const Span& s : lines_[static_cast<std::size_t>(lineNo)].spans) {
        if (col >= s.col && col < s.col + s.len) return s.ref;
    }
    return -1;
}

void THelpViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    if (event.what == evKeyDown) {
        switch (event.keyCode) {
            case kbTab: SelectRef(selected_ + 1); break;
            // With nothing selected, -1 leads to the last reference.
            case kbShiftTab: SelectRef(selected_ < 0 ? -1 : selected_ - 1); break;
            case kbEnter: Follow(); break;
            default: return;
        }
        ClearEvent(event);
    } else if (event.what == evMouseDown) {
        const int ref = RefAt(event.mouse.where);
        if (ref >= 0) {
            selected_ = ref;
            DrawView();
            if (event.mouse.doubleClick) Follow();
        }
        ClearEvent(event);
    }
}

THelpWindow::THelpWindow(std::unique_ptr<THelpFile> file, std::uint16_t context)
    : TWindow(TRect(0, 0, 50, 18), "Help", wnNoNumber), file_(std::move(file)) {
    options |= ofCentered;
    TScrollBar* h = StandardScrollBar(*this, false);
    TScrollBar* v = StandardScrollBar(*this, true);
    // The file must not be null, and the scroll bars must exist before the viewer that takes them.
    viewer = Insert(std::make_unique<THelpViewer>(Interior(), h, v, *file_));
    Show(context);
}

void THelpWindow::Show(std::uint16_t context) {
    // The front of the history is the topic on show; beyond kHistoryDepth the oldest entry is
    // dropped.
    history_.push_front(context);
    if (history_.size() > kHistoryDepth) history_.pop_back();
    viewer->ShowTopic(context);
}

void THelpWindow::Previous() {
    if (history_.size() > 1) {
        history_.pop_front();
    } else {
        // At the last entry the history restarts at context 0. After 5 and then 7, the first call
        // shows 5 and the second 0. Show is not used here, as it would push the context again.
        history_.assign(1, 0);
    }
    viewer->ShowTopic(history_.front());
}

void THelpWindow::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        switch (event.keyCode) {
            // These keys are handled and cleared before the base class can see them.
            case kbEsc: PutEvent(TEvent::Command(cmClose, this)); ClearEvent(event); return;
            case kbF5: Zoom(); ClearEvent(event); return;
            case kbAltF1: Previous(); ClearEvent(event); return;
            default: break;
        }
    }
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.command == cmHelpFollow) {
        Show(static_cast<std::uint16_t>(reinterpret_cast<std::intptr_t>(event.info)));
        ClearEvent(event);
    }
}
