// THelpWindow: shows topics of a help file (which it owns) in a 50 x 18 window, centred,
// titled "Help", with both scroll bars. The topic's title is its first line; paragraphs
// are wrapped to the window's width (a cross-reference is never broken), verbatim lines
// are shown as written. Tab and Shift-Tab select the next and previous cross-reference,
// Enter follows the selected one; a click selects one, a double click follows it.
// The window remembers the last 8 topics shown, newest first; Alt-F1 (Previous) drops
// the newest and shows the one before, or the topic of context 0 when only one is left.
// A context without a topic shows " No help available in this context.". Esc closes
// the window (cmClose), F5 zooms it. Run it modally with ExecView.
#pragma once

#include <deque>
#include <memory>

#include "framework/help_file.h"
#include "framework/scroller.h"
#include "framework/window.h"

class THelpViewer : public TScroller {
public:
    THelpViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v, const THelpFile& file);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override { return "\x06\x07\x08"; }

    // Shows the topic of context (without touching the window's topic history).
    void ShowTopic(std::uint16_t context);
    std::uint16_t Context() const { return context_; }

private:
    struct Span {
        int col;
        int len;
        int ref;
    };
    struct Line {
        std::string text;
        std::vector<Span> spans;
    };
    struct Ref {
        std::uint16_t target;
        int line;
        int col;
    };
    void Layout();
    void SelectRef(int index);
    void Follow();
    int RefAt(TPoint global) const;

    const THelpFile& file_;
    std::uint16_t context_ = 0;
    std::vector<Line> lines_;
    std::vector<Ref> refs_;
    int selected_ = -1;
};

constexpr std::uint16_t cmHelpFollow = 802;  // broadcast from the viewer; info: the context (intptr_t)

class THelpWindow : public TWindow {
public:
    static constexpr int kHistoryDepth = 8;
    THelpWindow(std::unique_ptr<THelpFile> file, std::uint16_t context);

    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override { return "\x40\x41\x42\x43\x44\x45\x46\x47"; }

    void Show(std::uint16_t context);  // shows a topic and records it
    void Previous();
    const std::deque<std::uint16_t>& History() const { return history_; }
    THelpViewer* viewer;

private:
    std::unique_ptr<THelpFile> file_;
    std::deque<std::uint16_t> history_;
};
