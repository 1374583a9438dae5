// Compare marked (Record menu): the plants marked in the Plant List side by side in the
// "Compare Plants" dialog, as wide and as high as the desktop allows: the label column
// stays put while the plants' columns scroll sideways (at 80 columns three plants show at a
// time), the rows where the plants differ are highlighted and starred, and each cell wraps
// (compare/comparison.h). Its buttons print the comparison through the print path (Printer
// Setup, FILE: or a printer, the chosen borders; print/print_command.h) and save it as CSV
// for spreadsheets (interchange/export_command.h). Fewer than two marked plants, or more
// than eight, are refused with a warning that says what to do.
#pragma once

#include <functional>
#include <memory>

#include "compare/comparison.h"
#include "framework/dialog.h"
#include "framework/scroller.h"
#include "print/output_device.h"
#include "session/program_state.h"

namespace compare {

// The comparison's lines, the label column fixed and the cells scrolled sideways.
class TComparisonView : public TScroller {
public:
    TComparisonView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, const Comparison& comparison);
    void Draw() override;
    TPalette GetPalette() const override { return "\x06\x09"; }  // the static text, a label's shortcut for differences

private:
    std::vector<ComparisonLine> lines_;
};

class TCompareDialog : public TDialog {
public:
    // bounds: where the dialog may go (the desktop); print and saveCsv serve its buttons.
    TCompareDialog(const TRect& bounds, const Comparison& comparison, std::function<void()> print,
                   std::function<void()> saveCsv);
    void HandleEvent(TEvent& event) override;

private:
    std::function<void()> print_;
    std::function<void()> saveCsv_;
};

// The dialog's bounds for a comparison of `plants` plants on a desktop of that size.
TRect CompareDialogBounds(TPoint desktop, std::size_t plants);

void CompareMarked(const session::DataFileState& file, print::OutputDevice& device);

}  // namespace compare
