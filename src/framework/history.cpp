/*
 * Drops a list of earlier texts beside an input line and puts the chosen one into the line.
 * THistory, the icon, records the line's text when the line loses the focus and again just before
 * the list opens, through the shared HistoryBlock. Open hands a copy of the entries to a modal
 * THistoryWindow and asks its viewer for the choice after ExecView returns cmOK. The viewer owns
 * that copy; TEntryMarks refers to it and joins the marked entries when a separator is set.
 */
#include "framework/history.h"

#include <algorithm>
#include <memory>

#include "framework/group.h"
#include "framework/history_block.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/list_viewer.h"
#include "framework/program.h"
#include "framework/scroll_bar.h"
#include "framework/window.h"

namespace {

// The marks of a drop-down that marks several entries: which are marked, and whether one
// more still fits in the line when they are joined.
class TEntryMarks {
public:
    // entries is kept by reference, so the vector must outlive this object and keep its size:
    // marked_ holds one flag per entry.
    TEntryMarks(const std::vector<std::string>& entries, char separator, std::size_t lineLength,
                std::string_view lineText)
        : entries_(entries), separator_(separator), lineLength_(lineLength), marked_(entries.size(), false) {
        // A line of one entry opens unmarked, so that Enter on another still replaces it.
        if (!separator_ || lineText.find(separator_) == std::string_view::npos) return;
        for (std::string_view part : Parts(lineText)) {
            const auto it = std::find(entries_.begin(), entries_.end(), part);
            if (it != entries_.end()) Toggle(static_cast<std::size_t>(it - entries_.begin()));
        }
    }
    bool On() const { return separator_ != 0; }
    bool Marked(std::size_t item) const { return marked_[item]; }
    // Unmarking has no condition; marking is refused silently when the joined text would grow too
    // long. With "abc" marked and "de" to add, 3 + 1 + 2 = 6 characters are needed, so a line of 6
    // takes it and a line of 5 does not.
    void Toggle(std::size_t item) {
        if (!marked_[item] && Joined().size() + (Any() ? 1 : 0) + entries_[item].size() > lineLength_) return;
        marked_[item] = !marked_[item];
    }
    bool Any() const { return std::find(marked_.begin(), marked_.end(), true) != marked_.end(); }
    std::string Joined() const {
        std::string text;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!marked_[i]) continue;
            if (!text.empty()) text += separator_;
            text += entries_[i];
        }
        return text;
    }

private:
    // The views point into text and are valid no longer than it is. For "a; b" and ';' the second
    // search starts at 2 and finds nothing, so min() turns npos into the size 4; start becomes 5
    // and the loop ends with "a" and "b".
    std::vector<std::string_view> Parts(std::string_view text) const {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find(separator_, start), text.size());
            std::string_view part = text.substr(start, end - start);
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            parts.push_back(part);
            start = end + 1;
        }
        return parts;
    }

    const std::vector<std::string>& entries_;
    char separator_;
    std::size_t lineLength_;
    std::vector<bool> marked_;
};

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* bar, std::vector<std::string> entries, char separator,
                   const TInputLine& line)
        : TListViewer(bounds, bar), entries_(std::move(entries)), marks_(entries_, separator, line.maxLen, line.data) {
        SetRange(static_cast<int>(entries_.size()));
    }
    // Marked and unmarked rows both get a prefix of two characters, so the texts stay aligned; the
    // prefix counts towards maxChars.
    std::string GetText(int item, int maxChars) const override {
        std::string text = entries_[static_cast<std::size_t>(item)];
        if (marks_.On()) text = (marks_.Marked(static_cast<std::size_t>(item)) ? "\xFB " : "  ") + text;
        return text.substr(0, static_cast<std::size_t>(std::max(0, maxChars)));
    }
    TPalette GetPalette() const override { return "\x06\x06\x07\x06\x06"; }
    void SelectItem(int) override { EndModal(cmOK); }
    // Enter and Space are taken before TListViewer sees them. With an empty list they are passed
    // on instead, as focused then has no entry to stand for.
    void HandleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyCode == kbEnter && range > 0) {
            EndModal(cmOK);
            ClearEvent(event);
            return;
        }
        if (event.what == evKeyDown && event.CharCode() == ' ' && marks_.On() && range > 0) {
            marks_.Toggle(static_cast<std::size_t>(focused));
            DrawView();
            ClearEvent(event);
            return;
        }
        if (event.what == evMouseDown && !MouseInView(event.mouse.where)) return;
        if (event.what == evMouseDown) {
            event.mouse.doubleClick = true;  // one click chooses in a drop-down
        }
        TListViewer::HandleEvent(event);
    }
    // What the line gets: the marked entries joined, else the highlighted one.
    std::string Chosen() const { return marks_.Any() ? marks_.Joined() : entries_[static_cast<std::size_t>(focused)]; }

private:
    // Must stay declared before marks_: members are built in this order, and marks_ takes a
    // reference to this vector and its size.
    std::vector<std::string> entries_;
    TEntryMarks marks_;
};

// The drop-down: a framed window whose list fills the interior.
class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, std::vector<std::string> entries, char separator, const TInputLine& line)
        : TWindow(bounds, "", wnNoNumber) {
        flags = 0;
        state &= static_cast<std::uint16_t>(~sfShadow);
        TScrollBar* bar = StandardScrollBar(*this, true);
        TRect r = GetExtent();
        r.Grow(-1, -1);
        viewer = Insert(std::make_unique<THistoryViewer>(r, bar, std::move(entries), separator, line));
    }
    TPalette GetPalette() const override { return "\x13\x13\x15\x18\x19\x13\x14"; }
    void HandleEvent(TEvent& event) override {
        // A click outside the window closes it.
        if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
            EndModal(cmCancel);
            ClearEvent(event);
            return;
        }
        if (event.what == evKeyDown && event.keyCode == kbEsc) {
            EndModal(cmCancel);
            ClearEvent(event);
            return;
        }
        TWindow::HandleEvent(event);
    }
    THistoryViewer* viewer;
};

}  // namespace

// Down Arrow is pressed while the line, not the icon, has the focus, so the icon asks for
// post-processing to see it; the broadcast mask lets cmReleasedFocus in.
THistory::THistory(const TRect& bounds, TInputLine* l, std::uint8_t id) : TView(bounds), link(l), historyId(id) {
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void THistory::Draw() {
    // Palette: 1 arrow, 2 sides.
    TDrawBuffer b(size.x);
    b.MoveChar(0, 0xDE, GetColor(2), size.x);
    if (size.x > 2) b[size.x - 1] = TCell{0xDD, GetColor(2)};
    b[size.x > 2 ? 1 : 0] = TCell{0x19, GetColor(1)};
    WriteLine(0, 0, size.x, size.y, b);
}

void THistory::Open() {
    if (!link || !owner) return;
    if (!(link->state & sfFocused)) link->Select();
    // Recording comes before reading, so the line's present text, if accepted, is entry 0 of the
    // list shown.
    Record();
    std::vector<std::string> entries = HistoryBlock().Entries(historyId);
    // From the line's left edge to the icon's right edge, inside the owner.
    constexpr int kMaxShown = 7;
    const int shown = std::clamp(static_cast<int>(entries.size()), 1, kMaxShown);
    // Below the line when it fits there, else wherever more of it fits.
    const TRect limit = owner->GetExtent();
    // Two rows go to the frame. For a line at row 20 of an owner 25 high and 3 entries, height is
    // 5, below is 4 and above is 20, so top becomes 20 - 5 = 15 and the window ends just over the
    // line.
    const int height = shown + 2;
    const int below = limit.b.y - (link->origin.y + 1);
    const int above = link->origin.y - limit.a.y;
    const int top = (below >= height || below >= above) ? link->origin.y + 1 : std::max(limit.a.y, link->origin.y - height);
    // The extra column on both sides is for the frame, so the interior starts at the line's first
    // column. Line and icon must share an owner, as their origins are used in the same
    // coordinates.
    TRect r(link->origin.x - 1, top, origin.x + size.x + 1, top + height);
    r.Intersect(limit);
    THistoryWindow window(r, std::move(entries), markSeparator, *link);
    const std::uint16_t result = owner->ExecView(window);
    // The range test guards Chosen, which indexes the entries when nothing is marked. The viewer
    // belongs to the window, so it must be read before the window goes out of scope.
    if (result == cmOK && window.viewer->range > 0) link->SetText(window.viewer->Chosen());
    link->Select();
    link->DrawView();
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown ||
        (event.what == evKeyDown && event.keyCode == kbDown && link && (link->state & sfFocused))) {
        Open();
        ClearEvent(event);
    } else if (event.what == evBroadcast && event.command == cmReleasedFocus && link && event.info == link) {
        Record();
    }
}

void THistory::Record() const {
    if (!recordable || recordable(link->data)) HistoryBlock().Add(historyId, link->data);
}
